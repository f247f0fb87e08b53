/*
 * Keeps one progress line on the error stream. It tracks a done flag and sent and total byte
 * counts per row, all updated under one mutex. Redraws are throttled to one per 100 ms, unless a
 * row's done state flips or a row's bytes reach its total. The public methods take the lock;
 * textLocked, redraw and clearLocked expect it already held.
 */
#include "progress_line.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace tandrel::cli {
namespace {

// Bytes arrive every few hundred kilobytes per device; a terminal needs far fewer redraws.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr const char* kEraseLine = "\r\033[K";

}  // namespace

std::string byteCountText(std::uint64_t bytes) {
    // Example: 1,572,864 bytes gives 1536.0 KiB, which is then divided again to print "1.5 MiB".
    // The loop stops at TiB, so larger counts stay in TiB.
    if (bytes < 1024) return std::to_string(bytes) + " B";
    const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

ProgressLine::ProgressLine(std::ostream& err, bool enabled, int rows)
    : m_err(err),
      m_enabled(enabled),
      m_done(static_cast<std::size_t>(std::max(rows, 0)), false),
      m_sent(m_done.size(), 0),
      m_total(m_done.size(), 0) {}

// Erases the line, so that output written after destruction starts on a clean line.
ProgressLine::~ProgressLine() {
    clear();
}

bool isFinished(StatusKind kind) {
    return kind != StatusKind::None && kind != StatusKind::Busy;
}

void ProgressLine::statusChanged(int row, StatusKind kind) {
    std::lock_guard lock(m_mutex);
    if (row < 0 || static_cast<std::size_t>(row) >= m_done.size()) return;
    const bool done = isFinished(kind);
    // Only a flip between done and not done forces a redraw; repeated busy updates wait for the
    // interval.
    const bool changed = m_done[static_cast<std::size_t>(row)] != done;
    m_done[static_cast<std::size_t>(row)] = done;
    redraw(changed);
}

void ProgressLine::bytesSent(int row, std::uint64_t sent, std::uint64_t total) {
    std::lock_guard lock(m_mutex);
    if (row < 0 || static_cast<std::size_t>(row) >= m_sent.size()) return;
    m_sent[static_cast<std::size_t>(row)] = sent;
    m_total[static_cast<std::size_t>(row)] = total;
    m_anyBytes = true;
    // A completed transfer forces the draw, so the throttle never holds back a row's final byte
    // count. sent == total also holds when both are zero.
    redraw(sent == total);
}

void ProgressLine::clear() {
    std::lock_guard lock(m_mutex);
    clearLocked();
}

std::string ProgressLine::text() const {
    std::lock_guard lock(m_mutex);
    return textLocked();
}

std::string ProgressLine::textLocked() const {
    const auto done = std::count(m_done.begin(), m_done.end(), true);
    std::string line = std::to_string(done) + "/" + std::to_string(m_done.size()) + " devices done";
    if (m_anyBytes) {
        const auto sent = std::accumulate(m_sent.begin(), m_sent.end(), std::uint64_t{0});
        const auto total = std::accumulate(m_total.begin(), m_total.end(), std::uint64_t{0});
        line += ", " + byteCountText(sent) + " of " + byteCountText(total) + " sent";
    }
    return line;
}

void ProgressLine::redraw(bool force) {
    if (!m_enabled) return;
    const auto now = Clock::now();
    // The first draw always happens, because m_shown starts false.
    if (!force && m_shown && now - m_lastDraw < kRedrawInterval) return;
    m_lastDraw = now;
    m_shown = true;
    // The carriage return goes back to column 0, and \033[K erases whatever a longer earlier line
    // left after the new text.
    m_err << '\r' << textLocked() << "\033[K" << std::flush;
}

void ProgressLine::clearLocked() {
    if (!m_enabled || !m_shown) return;
    m_err << kEraseLine << std::flush;
    m_shown = false;
}

}  // namespace tandrel::cli
