/*
 * Keeps the selected records in a vector whose size is fixed at construction. Every access first
 * checks the row index and then locks the mutex, so worker threads can write while others read.
 * setStatus tells the listener after releasing the lock, and snapshot copies every row for
 * printing once the verb has finished.
 */
#include "cli_rows.h"

namespace tandrel::cli {

CliRows::CliRows(std::vector<FoundDevice> selected) {
    m_rows.reserve(selected.size());
    // Each record is moved in with an empty preview and status.
    for (FoundDevice& device : selected) m_rows.push_back({std::move(device), {}, {}});
}

bool CliRows::valid(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size());
}

int CliRows::rowCount() const {
    return static_cast<int>(m_rows.size());
}

// Reads without the lock, since records are never rewritten after construction.
std::optional<FoundDevice> CliRows::device(int row) const {
    if (!valid(row)) return std::nullopt;
    return m_rows[static_cast<std::size_t>(row)].device;
}

UiText CliRows::preview(int row) const {
    // A row out of range yields a default-constructed value, and writes to such a row are ignored.
    if (!valid(row)) return {};
    std::lock_guard lock(m_mutex);
    return m_rows[static_cast<std::size_t>(row)].preview;
}

RowStatus CliRows::status(int row) const {
    if (!valid(row)) return {};
    std::lock_guard lock(m_mutex);
    return m_rows[static_cast<std::size_t>(row)].status;
}

void CliRows::setPreview(int row, const UiText& preview) {
    if (!valid(row)) return;
    std::lock_guard lock(m_mutex);
    m_rows[static_cast<std::size_t>(row)].preview = preview;
}

void CliRows::setStatus(int row, const RowStatus& status) {
    if (!valid(row)) return;
    {
        std::lock_guard lock(m_mutex);
        m_rows[static_cast<std::size_t>(row)].status = status;
    }
    // Called outside the lock: the listener may call status() or snapshot() without deadlocking on
    // the non-recursive mutex.
    if (m_statusListener) m_statusListener(row, status.kind);
}

// Progress changes the row's status in place, under the lock, so a concurrent outcome is
// never overwritten by an older status.
void CliRows::setProgress(int row, int percent) {
    if (!valid(row)) return;
    std::lock_guard lock(m_mutex);
    m_rows[static_cast<std::size_t>(row)].status.progress = percent;
}

void CliRows::setTransferProgress(int row, int percent) {
    if (!valid(row)) return;
    std::lock_guard lock(m_mutex);
    m_rows[static_cast<std::size_t>(row)].status.sent = percent;
}

// Copies every row under one lock, so the printed list is a consistent moment.
std::vector<SelectedRow> CliRows::snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

}  // namespace tandrel::cli
