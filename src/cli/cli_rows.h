#pragma once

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

  private:
    const std::vector<DeviceInfo> m_devices;
    mutable std::mutex m_mutex;
    std::vector<SelectedListRow> m_rows;
};

}  // namespace tandrel::cli
