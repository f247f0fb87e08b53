#pragma once

#include <atomic>
#include <stop_token>
#include <thread>

namespace tandrel::cli {

// Turns ^C (SIGINT) into a stop request that the running verb sees. SIGINT is blocked in every
// thread and taken by one watcher thread, so no socket call anywhere is cut short by it; the
// first one requests the stop, a second one ends the process at once with status 130.
// Construct it in main() before any other thread starts, so that every thread inherits the
// blocked signal.
class InterruptWatcher {
  public:
    InterruptWatcher();
    ~InterruptWatcher();
    InterruptWatcher(const InterruptWatcher&) = delete;
    InterruptWatcher& operator=(const InterruptWatcher&) = delete;

    std::stop_token token() const { return m_source.get_token(); }

  private:
    void watch();

    std::stop_source m_source;
    std::atomic<bool> m_closing{false};
    std::thread m_thread;
};

}  // namespace tandrel::cli
