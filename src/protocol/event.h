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

    explicit Event(Reset mode, bool signalled = false) : mode_(mode), signalled_(signalled) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    bool isSet() const;
    // True when the event was (or became) signalled within the timeout.
    bool wait(std::chrono::milliseconds timeout);

  private:
    const Reset mode_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

}  // namespace tandrel
