#pragma once

#include <QString>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "core/found_device.h"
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
    // Every device of the device list, in discovery order.
    virtual std::vector<tandrel::FoundDevice> listedDevices() const { return {}; }
    // Ticks exactly the listed devices with these record ids; the selected list follows the
    // ticks, as after a click. False, and nothing changed, while a run owns the selected list.
    virtual bool tickOnly(const std::vector<std::uint64_t>& deviceIds) {
        (void)deviceIds;
        return false;
    }
    // Shows a line in the window's status line until the search's state is shown again.
    virtual void showStatusText(const QString& text) { (void)text; }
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
