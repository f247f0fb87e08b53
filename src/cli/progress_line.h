#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "core/row_status.h"

namespace tandrel::cli {

// One line of progress on a terminal's error stream, redrawn in place: rows finished of the
// total and, for an upgrade, the file bytes sent. Disabled (the stream is no terminal) it
// writes nothing at all. Updates may come from any thread.
class ProgressLine {
  public:
    using Clock = std::chrono::steady_clock;

    ProgressLine(std::ostream& err, bool enabled, int rows);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A row's status changed; it counts as done while its kind is an outcome.
    void statusChanged(int row, StatusKind kind);
    // File bytes sent to one row's device so far, of `total`.
    void bytesSent(int row, std::uint64_t sent, std::uint64_t total);
    // Erases the line, so other text can be written to the stream; the next update redraws it.
    void clear();

    // The line as drawn: "2/5 devices done" and ", 1.5 MiB of 8.0 MiB sent" once bytes went out.
    std::string text() const;

  private:
    std::string textLocked() const;
    void redraw(bool force);
    void clearLocked();

    std::ostream& m_err;
    const bool m_enabled;
    mutable std::mutex m_mutex;
    std::vector<bool> m_done;
    std::vector<std::uint64_t> m_sent;
    std::vector<std::uint64_t> m_total;
    bool m_anyBytes = false;
    bool m_shown = false;
    Clock::time_point m_lastDraw{};
};

// A row holds an outcome: neither blank nor under way.
bool isFinished(StatusKind kind);

// A byte count for people: "512 B", "1.5 KiB", "8.0 MiB", "1.2 GiB".
std::string byteCountText(std::uint64_t bytes);

}  // namespace tandrel::cli
