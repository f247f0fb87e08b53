#include "cli_rows.h"

namespace tandrel::cli {

CliRows::CliRows(std::vector<DeviceInfo> devices, const std::vector<DeviceInfo>& selected)
    : devices_(std::move(devices)) {
    rows_.reserve(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i)
        rows_.push_back(selectedListRow(selected[i], static_cast<int>(i)));
}

int CliRows::rowCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(rows_.size());
}

std::string CliRows::cellText(int row, int column) const {
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    if (column < 0 || column >= kSelectedListColumns) return {};
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CliRows::setCellText(int row, int column, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    if (column < 0 || column >= kSelectedListColumns) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

bool CliRows::findSelectedDevice(int row, DeviceInfo& out) const {
    const std::string mac = cellText(row, kColumnMac);
    for (const DeviceInfo& device : devices_) {
        if (device.mac() == mac) {
            out = device;
            return true;
        }
    }
    return false;
}

std::vector<SelectedListRow> CliRows::snapshot() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

}  // namespace tandrel::cli
