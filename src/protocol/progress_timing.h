#pragma once

#include <chrono>

namespace tandrel {

class ClientHandle;

// Bounds of a file transfer's answers and of its progress phase. Each wait for readable data
// lasts `wait`; more than `maxSilentWaits` of them without a message end the transfer (device
// silent). Once progress has begun, a percentage that has not risen for `stallLimit` ends it
// (stalled), and the whole phase ends after `overallLimit` in any case. Every answer on the
// data connection (to the key, to file-begin with the bytes that follow it, each progress
// message) must arrive whole within `answerLimit`. Tests shorten them.
struct ProgressTiming {
    std::chrono::milliseconds wait{5000};
    int maxSilentWaits = 20;
    std::chrono::milliseconds stallLimit{std::chrono::seconds(60)};
    std::chrono::milliseconds overallLimit{std::chrono::minutes(15)};
    std::chrono::milliseconds answerLimit{10000};
};

// Result codes of NetLib_SendFile beyond those of the transfer itself.
inline constexpr int kTransferStalled = 8;  // the percentage did not rise within stallLimit
inline constexpr int kTransferTooLong = 9;  // the progress phase passed overallLimit

// Applies to the next transfers on the handle's session; nothing without a session.
void setProgressTiming(ClientHandle& handle, ProgressTiming timing);

// Decides when the progress phase ends for want of progress.
class ProgressWatch {
  public:
    using Clock = std::chrono::steady_clock;

    ProgressWatch(const ProgressTiming& timing, Clock::time_point start);

    // Notes a progress message.
    void seen(int percent, Clock::time_point now);
    // kTransferStalled or kTransferTooLong once a limit has passed, else 0.
    int verdict(Clock::time_point now) const;
    // How long the next wait for data may last: `wait`, cut short by the nearest limit.
    std::chrono::milliseconds nextWait(Clock::time_point now) const;

  private:
    const ProgressTiming m_timing;
    const Clock::time_point m_phaseEnd;
    Clock::time_point m_lastRise{};
    int m_best = -1;  // no progress message yet
};

}  // namespace tandrel
