/*
 * Blocks SIGINT, SIGTERM and SIGHUP before starting the watcher thread, which inherits that mask
 * and takes them with sigwait. The first signal records its number and requests the stop. The
 * destructor sets m_closing first, then signals the watcher alone so that its sigwait returns and
 * the join ends.
 */
#include "interrupt_watcher.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

namespace tandrel::cli {
namespace {

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
    return set;
}

}  // namespace

InterruptWatcher::InterruptWatcher() : m_signal(SIGINT) {
    const sigset_t set = interruptSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread([this] { watch(); });
}

InterruptWatcher::~InterruptWatcher() {
    m_closing = true;
    // A signal sent to the watcher alone wakes it to end.
    pthread_kill(m_thread.native_handle(), SIGINT);
    m_thread.join();
}

void InterruptWatcher::watch() {
    const sigset_t set = interruptSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0 || m_closing) return;
        // A later signal exits without unwinding: SIGINT then SIGTERM gives status 143.
        if (m_source.stop_requested()) std::_Exit(128 + signal);
        m_signal = signal;
        m_source.request_stop();
    }
}

}  // namespace tandrel::cli
