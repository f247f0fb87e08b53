#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/list_columns.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

namespace tandrel::test {

// A selected list as the window keeps it: rows made from device records (column 3 holds the
// MAC, columns 6 and 7 start empty), records found by MAC, and a relist() that rebuilds the
// rows as a tick, an untick or a new search does. Safe to use from many threads.
class RelistedRows : public SelectedRows {
  public:
    explicit RelistedRows(std::vector<DeviceInfo> records) : m_records(std::move(records)) {
        std::vector<int> all;
        for (std::size_t i = 0; i < m_records.size(); ++i) all.push_back(static_cast<int>(i));
        relist(all);
    }

    // The list then shows these records (indexes into the records), blank result columns.
    void relist(const std::vector<int>& shown) {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
        for (const int index : shown)
            m_rows.push_back(selectedListRow(m_records[static_cast<std::size_t>(index)],
                                             static_cast<int>(m_rows.size())));
    }

    int rowCount() const override {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_rows.size());
    }
    std::string cellText(int row, int column) const override {
        std::lock_guard lock(m_mutex);
        if (!valid(row, column)) return {};
        return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    void setCellText(int row, int column, const std::string& text) override {
        std::lock_guard lock(m_mutex);
        if (!valid(row, column)) return;
        m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
        m_writesByMac[m_rows[static_cast<std::size_t>(row)][kColumnMac]].push_back(text);
    }
    void setProgress(int row, int percent) override {
        std::lock_guard lock(m_mutex);
        if (!valid(row, kColumnStatus)) return;
        m_progressByMac[m_rows[static_cast<std::size_t>(row)][kColumnMac]].push_back(percent);
    }
    bool findSelectedDevice(int row, DeviceInfo& out) const override {
        const std::string mac = cellText(row, kColumnMac);
        for (const DeviceInfo& record : m_records) {
            if (record.mac() == mac) {
                out = record;
                return true;
            }
        }
        return false;
    }

    // Every text written into the rows that showed this MAC, in order.
    std::vector<std::string> writesTo(const std::string& mac) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_writesByMac.find(mac);
        return it == m_writesByMac.end() ? std::vector<std::string>{} : it->second;
    }

    // Every progress report to the rows that showed this MAC, in order.
    std::vector<int> progressOf(const std::string& mac) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_progressByMac.find(mac);
        return it == m_progressByMac.end() ? std::vector<int>{} : it->second;
    }

  private:
    bool valid(int row, int column) const {
        return row >= 0 && row < static_cast<int>(m_rows.size()) && column >= 0 &&
               column < kSelectedListColumns;
    }

    const std::vector<DeviceInfo> m_records;
    mutable std::mutex m_mutex;
    std::vector<SelectedListRow> m_rows;
    std::map<std::string, std::vector<std::string>> m_writesByMac;
    std::map<std::string, std::vector<int>> m_progressByMac;
};

}  // namespace tandrel::test
