#pragma once

#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "core/found_device.h"
#include "protocol/device_info.h"

// The searches that confirm a run, made on the run's worker thread with the adapter choice
// of the window's last search. It keeps what they heard for the window to show once the run
// has ended: the last search's records, and those of devices only an earlier one heard.
class SearchAgain {
  public:
    // One search; the records it heard. A stop request ends it early.
    std::vector<tandrel::DeviceInfo> search(const std::string& adapterChoice, std::stop_token stop);
    // What the searches heard since the last call, and forgets it.
    std::vector<tandrel::FoundDevice> take();

  private:
    std::mutex m_mutex;
    std::vector<tandrel::FoundDevice> m_heard;
};
