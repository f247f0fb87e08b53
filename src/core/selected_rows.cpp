#include "core/selected_rows.h"

#include <map>

namespace tandrel {

std::vector<RowKey> rowKeysOf(const std::vector<std::string>& macs) {
    std::vector<RowKey> keys;
    std::map<std::string, int> seen;
    for (const std::string& mac : macs) keys.push_back({mac, seen[mac]++});
    return keys;
}

int rowOfKeyIn(const std::vector<std::string>& macs, const RowKey& key) {
    int occurrence = 0;
    for (std::size_t row = 0; row < macs.size(); ++row) {
        if (macs[row] != key.mac) continue;
        if (occurrence++ == key.occurrence) return static_cast<int>(row);
    }
    return -1;
}

std::vector<StartedRow> SelectedRows::startedRows() const {
    const int count = rowCount();
    std::vector<std::string> macs;
    for (int row = 0; row < count; ++row) macs.push_back(cellText(row, kColumnMac));
    const std::vector<RowKey> keys = rowKeysOf(macs);
    std::vector<StartedRow> rows(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        StartedRow& started = rows[static_cast<std::size_t>(row)];
        started.key = keys[static_cast<std::size_t>(row)];
        for (int column = 0; column < kSelectedListColumns; ++column)
            started.cells[static_cast<std::size_t>(column)] = cellText(row, column);
        DeviceInfo record;
        if (findSelectedDevice(row, record)) started.record = record;
    }
    return rows;
}

int SelectedRows::rowOfKey(const RowKey& key) const {
    std::vector<std::string> macs;
    for (int row = 0; row < rowCount(); ++row) macs.push_back(cellText(row, kColumnMac));
    return rowOfKeyIn(macs, key);
}

void SelectedRows::setDeviceCellText(const RowKey& key, int column, const std::string& text) {
    const int row = rowOfKey(key);
    if (row >= 0) setCellText(row, column, text);
}

void SelectedRows::setDeviceProgress(const RowKey& key, int percent) {
    const int row = rowOfKey(key);
    if (row >= 0) setProgress(row, percent);
}

void SelectedRows::setDeviceTransferProgress(const RowKey& key, int percent) {
    const int row = rowOfKey(key);
    if (row >= 0) setTransferProgress(row, percent);
}

}  // namespace tandrel
