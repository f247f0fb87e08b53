#include "cli_rows.h"

namespace tandrel::cli {

CliRows::CliRows(std::vector<DeviceInfo> devices, const std::vector<DeviceInfo>& selected)
    : m_devices(std::move(devices)) {
    m_rows.reserve(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i)
        m_rows.push_back(selectedListRow(selected[i], static_cast<int>(i)));
}

int CliRows::rowCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_rows.size());
}

std::string CliRows::cellText(int row, int column) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    if (column < 0 || column >= kSelectedListColumns) return {};
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void CliRows::setCellText(int row, int column, const std::string& text) {
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
        if (column < 0 || column >= kSelectedListColumns) return;
        m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }
    if (column == kColumnStatus && m_statusListener) m_statusListener(row, text);
}

bool CliRows::findSelectedDevice(int row, DeviceInfo& out) const {
    const std::string mac = cellText(row, kColumnMac);
    for (const DeviceInfo& device : m_devices) {
        if (device.mac() == mac) {
            out = device;
            return true;
        }
    }
    return false;
}

std::vector<SelectedListRow> CliRows::snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

}  // namespace tandrel::cli
