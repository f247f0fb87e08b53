#pragma once

// Network namespaces made from inside a test's private namespace, for the far ends of a test
// network. Only for tests that already run inside scripts/netns.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tandrel::test {

// A network namespace of its own. Making it does not move the calling thread: the thread
// unshares, keeps a handle to the new namespace and goes back. The namespace lives while the
// handle or any socket in it does.
class NetworkNamespace {
  public:
    NetworkNamespace() {
        const int home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (home < 0) return;
        if (::unshare(CLONE_NEWNET) == 0) {
            m_fd = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
            if (::setns(home, CLONE_NEWNET) != 0) std::abort();  // the thread would be lost
        }
        ::close(home);
    }
    ~NetworkNamespace() {
        if (m_fd >= 0) ::close(m_fd);
    }
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Names the namespace for ip(8) ("netns PATH") and nsenter(1) ("--net=PATH").
    std::string path() const {
        return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(m_fd);
    }

  private:
    int m_fd = -1;
};

// Moves the calling thread into a namespace for this object's lifetime: sockets and threads
// made meanwhile belong to that namespace and stay there.
class EnteredNamespace {
  public:
    explicit EnteredNamespace(const NetworkNamespace& target)
        : m_home(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
        m_ok = m_home >= 0 && target.ok() && ::setns(target.fd(), CLONE_NEWNET) == 0;
    }
    ~EnteredNamespace() {
        if (m_ok && ::setns(m_home, CLONE_NEWNET) != 0) std::abort();
        if (m_home >= 0) ::close(m_home);
    }
    EnteredNamespace(const EnteredNamespace&) = delete;
    EnteredNamespace& operator=(const EnteredNamespace&) = delete;

    bool ok() const { return m_ok; }

  private:
    int m_home;
    bool m_ok = false;
};

}  // namespace tandrel::test
