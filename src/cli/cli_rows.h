#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/list_columns.h"
#include "core/selected_rows.h"

namespace tandrel::cli {

// The CLI's selected list: the chosen records' rows held in memory. Cells may be written from
// worker threads; the table is printed once the verb has finished.
class CliRows : public SelectedRows {
  public:
    // `devices` are all discovered records (FindSelectedDevice looks through them in order);
    // `selected` are the records of the working set, in device-list order.
    CliRows(std::vector<DeviceInfo> devices, const std::vector<DeviceInfo>& selected);

    int rowCount() const override;
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    bool findSelectedDevice(int row, DeviceInfo& out) const override;

    std::vector<SelectedListRow> snapshot() const;

    // Told of every status (column 7) write, after it is made, on the writing thread. Set it
    // before the verb runs.
    using StatusListener = std::function<void(int row, const std::string& status)>;
    void setStatusListener(StatusListener listener) { m_statusListener = std::move(listener); }

  private:
    const std::vector<DeviceInfo> m_devices;
    StatusListener m_statusListener;
    mutable std::mutex m_mutex;
    std::vector<SelectedListRow> m_rows;
};

}  // namespace tandrel::cli
