#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tandrel {

// A signalled/non-signalled flag that threads can wait on with a bound. An auto-reset event
// lets one successful wait consume the signal; a manual-reset event stays signalled until
// reset() and releases every waiter.
class Event {
  public:
    enum class Reset { Auto, Manual };

    explicit Event(Reset mode, bool signalled = false) : m_mode(mode), m_signalled(signalled) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // True when the event was (or became) signalled within the timeout.
    bool wait(std::chrono::milliseconds timeout);

  private:
    const Reset m_mode;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled;
};

}  // namespace tandrel
