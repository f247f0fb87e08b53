#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "protocol/device_info.h"

class QWidget;

namespace tandrel {
class Prompter;
class SelectedRows;
}  // namespace tandrel

// What the tab pages and the dialogs they open use of the window that hosts them. The main
// window implements it; a page receives it in its constructor and keeps it for its whole life,
// so the host must outlive the page and every worker the page runs.
class PageHost {
  public:
    // The selected list, the working set of every operation. Any thread may write its cells.
    virtual tandrel::SelectedRows& selectedRows() = 0;
    // Asks the operations' questions over the host window; any thread may ask.
    virtual tandrel::Prompter& prompter() = 0;
    // The address of the adapter chosen in the main window, or the empty text.
    virtual std::string GetLocalAdapterIp() const = 0;
    // The window that dialogs and busy indicators open over.
    virtual QWidget* parentWindow() = 0;
    // Devices of the selected list that the device list's filter hides now.
    virtual int hiddenSelectedCount() const { return 0; }
    // One search that confirms a run, made on the run's worker thread with the adapter choice
    // of the last search: every record it heard. A stop request ends it early.
    virtual std::vector<tandrel::DeviceInfo> searchAgain(std::stop_token stop) = 0;
    // Called on the UI thread once a run that searched again has ended: the device list will
    // show what those searches heard, every tick kept by MAC and the selected list's results
    // kept with their devices.
    virtual void showSearchedAgain() = 0;

  protected:
    ~PageHost() = default;
};
