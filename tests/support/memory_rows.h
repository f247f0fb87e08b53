#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/found_device.h"
#include "core/prompter.h"
#include "core/selected_rows.h"
#include "core/ui_text.h"
#include "protocol/device_info.h"

namespace tandrel::test {

// The rows' previews and statuses as the CLI prints them (the sources' language), and the
// statuses' kinds, top row first.
inline std::vector<std::string> previewTexts(const SelectedRows& rows) {
    std::vector<std::string> texts;
    for (int row = 0; row < rows.rowCount(); ++row) texts.push_back(sourceText(rows.preview(row)));
    return texts;
}
inline std::vector<std::string> statusTexts(const SelectedRows& rows) {
    std::vector<std::string> texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.push_back(sourceText(rows.status(row).text));
    return texts;
}
inline std::vector<StatusKind> statusKinds(const SelectedRows& rows) {
    std::vector<StatusKind> kinds;
    for (int row = 0; row < rows.rowCount(); ++row) kinds.push_back(rows.status(row).kind);
    return kinds;
}

// A found record for a row made by hand: no adapter, so the operation's chosen one serves it.
inline FoundDevice foundRecord(const DeviceInfo& info) {
    return makeFoundDevice(info, Adapter{});
}

// An in-memory selected list: one optional device record per row (none: the row's record is
// gone), the previews and statuses, and every write and progress report in order. Safe to use
// from a worker thread.
class MemoryRows : public SelectedRows {
  public:
    struct Write {
        int row;
        bool status;       // a status write; else a preview write
        std::string text;  // in the sources' language
        StatusKind kind;   // of a status write
    };
    struct Progress {
        int row;
        int percent;
    };

    explicit MemoryRows(const std::vector<std::optional<DeviceInfo>>& devices) {
        for (const auto& device : devices)
            m_rows.push_back({device ? std::optional(foundRecord(*device)) : std::nullopt, {}, {}});
    }
    // Rows of records heard through adapters of their own.
    explicit MemoryRows(const std::vector<FoundDevice>& devices) {
        for (const FoundDevice& device : devices) m_rows.push_back({device, {}, {}});
    }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    std::optional<FoundDevice> device(int row) const override {
        if (!valid(row)) return std::nullopt;
        return m_rows[static_cast<std::size_t>(row)].device;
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
        m_writes.push_back({row, false, sourceText(preview), StatusKind::None});
    }
    void setStatus(int row, const RowStatus& status) override {
        std::lock_guard lock(m_mutex);
        if (!valid(row)) return;
        m_rows[static_cast<std::size_t>(row)].status = status;
        m_writes.push_back({row, true, sourceText(status.text), status.kind});
    }
    // Progress changes the row's status in place and is kept apart from the writes.
    void setProgress(int row, int percent) override {
        std::lock_guard lock(m_mutex);
        m_progress.push_back({row, percent});
        if (valid(row)) m_rows[static_cast<std::size_t>(row)].status.progress = percent;
    }
    void setTransferProgress(int row, int percent) override {
        std::lock_guard lock(m_mutex);
        if (valid(row)) m_rows[static_cast<std::size_t>(row)].status.sent = percent;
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
    std::vector<std::string> previews() const { return previewTexts(*this); }
    std::vector<std::string> statuses() const { return statusTexts(*this); }
    std::vector<StatusKind> kinds() const { return statusKinds(*this); }
    // Every text written into the row (preview or status), in order.
    std::vector<std::string> history(int row) const {
        std::vector<std::string> texts;
        for (const Write& write : writes())
            if (write.row == row) texts.push_back(write.text);
        return texts;
    }

  private:
    struct Row {
        std::optional<FoundDevice> device;
        UiText preview;
        RowStatus status;
    };
    bool valid(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }

    std::vector<Row> m_rows;  // the count and records never change
    mutable std::mutex m_mutex;
    std::vector<Write> m_writes;
    std::vector<Progress> m_progress;
};

// Records the message boxes; answers every question with a fixed choice.
class RecordingPrompter : public Prompter {
  public:
    bool confirm(const UiText&, bool) override { return true; }
    bool askIpConflict(const std::string&, const std::string&, bool& remember) override {
        remember = false;
        return true;
    }
    void message(const UiText& text) override {
        std::lock_guard lock(m_mutex);
        m_messages.push_back(sourceText(text));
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
