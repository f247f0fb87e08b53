#include "interrupt_watcher.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

namespace tandrel::cli {
namespace {

constexpr int kInterruptedStatus = 130;  // 128 + SIGINT, as a shell reports it

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

InterruptWatcher::InterruptWatcher() {
    const sigset_t set = interruptSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread([this] { watch(); });
}

InterruptWatcher::~InterruptWatcher() {
    m_closing = true;
    // The watcher waits for SIGINT only; this one, sent to it alone, wakes it to end.
    pthread_kill(m_thread.native_handle(), SIGINT);
    m_thread.join();
}

void InterruptWatcher::watch() {
    const sigset_t set = interruptSet();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0 || m_closing) return;
        if (m_source.stop_requested()) std::_Exit(kInterruptedStatus);
        m_source.request_stop();
    }
}

}  // namespace tandrel::cli
