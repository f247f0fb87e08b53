#include "core/run_rows.h"

namespace tandrel {

RunRows::RunRows(SelectedRows& live) : m_live(live), m_rows(live.startedRows()) {}

bool RunRows::valid(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size());
}

int RunRows::rowCount() const {
    return static_cast<int>(m_rows.size());
}

std::string RunRows::cellText(int row, int column) const {
    if (!valid(row) || column < 0 || column >= kSelectedListColumns) return {};
    std::lock_guard lock(m_mutex);
    return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

void RunRows::setCellText(int row, int column, const std::string& text) {
    if (!valid(row) || column < 0 || column >= kSelectedListColumns) return;
    {
        std::lock_guard lock(m_mutex);
        m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = text;
    }
    m_live.setDeviceCellText(m_rows[static_cast<std::size_t>(row)].key, column, text);
}

void RunRows::setProgress(int row, int percent) {
    if (valid(row)) m_live.setDeviceProgress(m_rows[static_cast<std::size_t>(row)].key, percent);
}

void RunRows::setTransferProgress(int row, int percent) {
    if (valid(row))
        m_live.setDeviceTransferProgress(m_rows[static_cast<std::size_t>(row)].key, percent);
}

bool RunRows::findSelectedDevice(int row, DeviceInfo& out) const {
    if (!valid(row) || !m_rows[static_cast<std::size_t>(row)].record) return false;
    out = *m_rows[static_cast<std::size_t>(row)].record;
    return true;
}

RowKey RunRows::key(int row) const {
    return valid(row) ? m_rows[static_cast<std::size_t>(row)].key : RowKey{};
}

}  // namespace tandrel
