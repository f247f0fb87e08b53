/*
 * Implements Event as a flag under a mutex plus one condition variable, with the number of threads
 * woken chosen by the reset mode.
 */
#include "protocol/event.h"

namespace tandrel {

void Event::set() {
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    // A manual event wakes every waiter; an auto event wakes one, since only one waiter can
    // consume the signal.
    if (m_mode == Reset::Manual)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void Event::reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool Event::wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, timeout, [this] { return m_signalled; })) return false;
    // Auto mode clears the signal under the same lock, so the next waiter finds it unset.
    if (m_mode == Reset::Auto) m_signalled = false;
    return true;
}

}  // namespace tandrel
