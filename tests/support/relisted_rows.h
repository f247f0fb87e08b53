#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/found_device.h"
#include "core/selected_rows.h"
#include "core/ui_text.h"
#include "protocol/device_info.h"

namespace tandrel::test {

// A selected list as the window keeps it: rows that show found records (blank preview and
// status), and a relist() that rebuilds the rows as a tick, an untick or a new search does.
// Every write is kept by the record it reached. Safe to use from many threads.
class RelistedRows : public SelectedRows {
  public:
    explicit RelistedRows(const std::vector<DeviceInfo>& records) {
        for (const DeviceInfo& record : records)
            m_records.push_back(makeFoundDevice(record, Adapter{}));
        std::vector<int> all;
        for (std::size_t i = 0; i < m_records.size(); ++i) all.push_back(static_cast<int>(i));
        relist(all);
    }

    // The list then shows these records (indexes into the records), blank result columns.
    void relist(const std::vector<int>& shown) {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
        for (const int index : shown) m_rows.push_back({index, {}, {}});
    }

    int rowCount() const override {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_rows.size());
    }
    std::optional<FoundDevice> device(int row) const override {
        std::lock_guard lock(m_mutex);
        if (!valid(row)) return std::nullopt;
        return m_records[static_cast<std::size_t>(recordOf(row))];
    }
    UiText preview(int row) const override {
        std::lock_guard lock(m_mutex);
        return valid(row) ? m_rows[static_cast<std::size_t>(row)].preview : UiText();
    }
    RowStatus status(int row) const override {
        std::lock_guard lock(m_mutex);
        return valid(row) ? m_rows[static_cast<std::size_t>(row)].status : RowStatus();
    }
    void setPreview(int row, const UiText& preview) override {
        std::lock_guard lock(m_mutex);
        if (!valid(row)) return;
        m_rows[static_cast<std::size_t>(row)].preview = preview;
        m_writesByRecord[recordOf(row)].push_back(sourceText(preview));
    }
    void setStatus(int row, const RowStatus& status) override {
        std::lock_guard lock(m_mutex);
        if (!valid(row)) return;
        m_rows[static_cast<std::size_t>(row)].status = status;
        m_writesByRecord[recordOf(row)].push_back(sourceText(status.text));
    }
    void setProgress(int row, int percent) override {
        std::lock_guard lock(m_mutex);
        if (!valid(row)) return;
        m_rows[static_cast<std::size_t>(row)].status.progress = percent;
        m_progressByRecord[recordOf(row)].push_back(percent);
    }
    void setTransferProgress(int row, int percent) override {
        std::lock_guard lock(m_mutex);
        if (valid(row)) m_rows[static_cast<std::size_t>(row)].status.sent = percent;
    }

    // Every text written into the rows that showed this record (an index into the records),
    // in order.
    std::vector<std::string> writesTo(int record) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_writesByRecord.find(record);
        return it == m_writesByRecord.end() ? std::vector<std::string>{} : it->second;
    }

    // Every progress report to the rows that showed this record, in order.
    std::vector<int> progressOf(int record) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_progressByRecord.find(record);
        return it == m_progressByRecord.end() ? std::vector<int>{} : it->second;
    }

  private:
    struct Row {
        int record;
        UiText preview;
        RowStatus status;
    };
    bool valid(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }
    int recordOf(int row) const { return m_rows[static_cast<std::size_t>(row)].record; }

    std::vector<FoundDevice> m_records;
    mutable std::mutex m_mutex;
    std::vector<Row> m_rows;
    std::map<int, std::vector<std::string>> m_writesByRecord;
    std::map<int, std::vector<int>> m_progressByRecord;
};

}  // namespace tandrel::test
