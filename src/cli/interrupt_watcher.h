#pragma once

#include <atomic>
#include <stop_token>
#include <thread>

namespace tandrel::cli {

// Turns ^C (SIGINT), SIGTERM and SIGHUP into a stop request that the running verb sees. The
// signals are blocked in every thread and taken by one watcher thread, so no socket call
// anywhere is cut short by them; the first one requests the stop, a second one ends the process
// at once with status 128 + its number. Construct it in main() before any other thread starts,
// so that every thread inherits the blocked signals.
class InterruptWatcher {
  public:
    InterruptWatcher();
    ~InterruptWatcher();
    InterruptWatcher(const InterruptWatcher&) = delete;
    InterruptWatcher& operator=(const InterruptWatcher&) = delete;

    std::stop_token token() const { return m_source.get_token(); }
    // 128 + the signal that requested the stop (130 before any).
    int exitStatus() const { return 128 + m_signal.load(); }

  private:
    void watch();

    std::stop_source m_source;
    std::atomic<bool> m_closing{false};
    std::atomic<int> m_signal;
    std::thread m_thread;
};

}  // namespace tandrel::cli
