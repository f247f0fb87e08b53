#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/prompter.h"
#include "core/selected_rows.h"
#include "protocol/device_info.h"

namespace tandrel::test {

// The texts of one column, top row first.
inline std::vector<std::string> columnTexts(const SelectedRows& rows, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < rows.rowCount(); ++row) texts.push_back(rows.cellText(row, column));
    return texts;
}

// An in-memory selected list: one optional device record per row (none: the row's record is
// gone), the cells, and every cell write and progress report in order. Safe to use from a worker
// thread.
class MemoryRows : public SelectedRows {
  public:
    struct Write {
        int row;
        int column;
        std::string text;
    };
    struct Progress {
        int row;
        int percent;
    };

    explicit MemoryRows(std::vector<std::optional<DeviceInfo>> devices)
        : m_devices(std::move(devices)) {}

    int rowCount() const override { return static_cast<int>(m_devices.size()); }
    std::string cellText(int row, int column) const override {
        std::lock_guard lock(m_mutex);
        const auto it = m_cells.find({row, column});
        return it == m_cells.end() ? std::string() : it->second;
    }
    void setCellText(int row, int column, const std::string& text) override {
        std::lock_guard lock(m_mutex);
        m_cells[{row, column}] = text;
        m_writes.push_back({row, column, text});
    }
    void setProgress(int row, int percent) override {
        std::lock_guard lock(m_mutex);
        m_progress.push_back({row, percent});
    }
    bool findSelectedDevice(int row, DeviceInfo& out) const override {
        if (row < 0 || row >= rowCount() || !m_devices[static_cast<std::size_t>(row)]) return false;
        out = *m_devices[static_cast<std::size_t>(row)];
        return true;
    }

    std::vector<Write> writes() const {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }
    // Every progress report, in order.
    std::vector<Progress> progress() const {
        std::lock_guard lock(m_mutex);
        return m_progress;
    }
    std::vector<std::string> column(int column) const { return columnTexts(*this, column); }
    // Every text written into any column of the row, in order.
    std::vector<std::string> history(int row) const {
        std::vector<std::string> texts;
        for (const Write& write : writes())
            if (write.row == row) texts.push_back(write.text);
        return texts;
    }

  private:
    std::vector<std::optional<DeviceInfo>> m_devices;
    mutable std::mutex m_mutex;
    std::map<std::pair<int, int>, std::string> m_cells;
    std::vector<Write> m_writes;
    std::vector<Progress> m_progress;
};

// Records the message boxes; answers every question with a fixed choice.
class RecordingPrompter : public Prompter {
  public:
    bool confirm(const std::string&, bool) override { return true; }
    bool askIpConflict(const std::string&, const std::string&, bool& remember) override {
        remember = false;
        return true;
    }
    void message(const std::string& text) override {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(text);
    }
    std::vector<std::string> messages() const {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

}  // namespace tandrel::test
