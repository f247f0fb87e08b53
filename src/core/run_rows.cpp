/*
 * Copies the live rows once, when a run starts, and answers every read from that copy under a
 * mutex. Each write updates the copy and is also passed to the live working set by device id, so
 * the live set decides which current row, if any, shows it.
 */
#include "core/run_rows.h"

namespace tandrel {

// The vector is filled here and never resized, so valid() and the device records can be read
// without taking the lock.
RunRows::RunRows(SelectedRows& live) : m_live(live), m_rows(live.startedRows()) {}

bool RunRows::valid(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size());
}

int RunRows::rowCount() const {
    return static_cast<int>(m_rows.size());
}

std::optional<FoundDevice> RunRows::device(int row) const {
    if (!valid(row)) return std::nullopt;
    return m_rows[static_cast<std::size_t>(row)].device;
}

UiText RunRows::preview(int row) const {
    if (!valid(row)) return {};
    std::lock_guard lock(m_mutex);
    return m_rows[static_cast<std::size_t>(row)].preview;
}

RowStatus RunRows::status(int row) const {
    if (!valid(row)) return {};
    std::lock_guard lock(m_mutex);
    return m_rows[static_cast<std::size_t>(row)].status;
}

void RunRows::setPreview(int row, const UiText& preview) {
    if (!valid(row)) return;
    {
        std::lock_guard lock(m_mutex);
        m_rows[static_cast<std::size_t>(row)].preview = preview;
    }
    // The live set is called after the lock is released, so its own work never runs while this
    // mutex is held.
    m_live.setDevicePreview(m_rows[static_cast<std::size_t>(row)].device.id, preview);
}

void RunRows::setStatus(int row, const RowStatus& status) {
    if (!valid(row)) return;
    {
        std::lock_guard lock(m_mutex);
        m_rows[static_cast<std::size_t>(row)].status = status;
    }
    m_live.setDeviceStatus(m_rows[static_cast<std::size_t>(row)].device.id, status);
}

void RunRows::setProgress(int row, int percent) {
    if (!valid(row)) return;
    {
        std::lock_guard lock(m_mutex);
        // Only the progress field changes; the stored kind and text stay as the last setStatus
        // left them.
        m_rows[static_cast<std::size_t>(row)].status.progress = percent;
    }
    m_live.setDeviceProgress(m_rows[static_cast<std::size_t>(row)].device.id, percent);
}

void RunRows::setTransferProgress(int row, int percent) {
    if (!valid(row)) return;
    {
        std::lock_guard lock(m_mutex);
        m_rows[static_cast<std::size_t>(row)].status.sent = percent;
    }
    m_live.setDeviceTransferProgress(m_rows[static_cast<std::size_t>(row)].device.id, percent);
}

}  // namespace tandrel
