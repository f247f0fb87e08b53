#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/device_info.h"
#include "app/prompter.h"
#include "app/selected_rows.h"

namespace tandrel::test {

// A selected list held in memory: one device record per row (nullopt: the record is gone).
// Safe to call from the upgrade workers.
class WorkingSet : public SelectedRows {
  public:
    explicit WorkingSet(std::vector<std::optional<DeviceInfo>> devices)
        : devices_(std::move(devices)) {}

    int rowCount() const override { return static_cast<int>(devices_.size()); }
    std::string cellText(int row, int column) const override {
        std::lock_guard lock(mutex_);
        const auto it = cells_.find({row, column});
        return it == cells_.end() ? std::string() : it->second;
    }
    void setCellText(int row, int column, const std::string& text) override {
        std::lock_guard lock(mutex_);
        cells_[{row, column}] = text;
        history_[row].push_back(text);
    }
    bool findSelectedDevice(int row, DeviceInfo& out) const override {
        if (row < 0 || row >= rowCount() || !devices_[static_cast<std::size_t>(row)]) return false;
        out = *devices_[static_cast<std::size_t>(row)];
        return true;
    }

    std::vector<std::string> column(int column) const {
        std::vector<std::string> texts;
        for (int row = 0; row < rowCount(); ++row) texts.push_back(cellText(row, column));
        return texts;
    }
    // Every text written into any column of the row, in order.
    std::vector<std::string> history(int row) const {
        std::lock_guard lock(mutex_);
        const auto it = history_.find(row);
        return it == history_.end() ? std::vector<std::string>() : it->second;
    }

  private:
    std::vector<std::optional<DeviceInfo>> devices_;
    mutable std::mutex mutex_;
    std::map<std::pair<int, int>, std::string> cells_;
    std::map<int, std::vector<std::string>> history_;
};

// Answers every confirmation with a fixed choice and remembers what was asked.
class AnsweringPrompter : public Prompter {
  public:
    explicit AnsweringPrompter(bool answer) : answer_(answer) {}
    bool confirm(const std::string& text, bool exclamation) override {
        questions.push_back({text, exclamation});
        return answer_;
    }
    bool askIpConflict(const std::string&, const std::string&, bool& remember) override {
        remember = false;
        return answer_;
    }
    void message(const std::string& text) override { messages.push_back(text); }

    std::vector<std::pair<std::string, bool>> questions;
    std::vector<std::string> messages;

  private:
    bool answer_;
};

}  // namespace tandrel::test
