/*
 * Forwards each socket call to the system, first letting an installed CallHook make it fail with
 * an errno or move fewer bytes. The hook pointer and a count of threads inside the hook are global
 * atomics. Each wrapper that consults the hook holds a HeldHook for the duration. setCallHook
 * swaps the pointer, then spins until the count is zero.
 */
#include "protocol/net/calls.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace tandrel::net {
namespace {

// Null unless a test installs a hook; written only by setCallHook.
std::atomic<CallHook*> installedHook{nullptr};
std::atomic<int> callsInHook{0};

// The installed hook, held for as long as this lives: setCallHook waits until no thread holds
// the hook it replaces, so a hook may be destroyed once it has been removed.
class HeldHook {
  public:
    // The count rises before the pointer is read. So once setCallHook has stored a new pointer and
    // then sees zero, no thread can still be using the old hook.
    HeldHook() {
        ++callsInHook;
        m_hook = installedHook.load();
    }
    ~HeldHook() { --callsInHook; }
    HeldHook(const HeldHook&) = delete;
    HeldHook& operator=(const HeldHook&) = delete;
    CallHook* get() const { return m_hook; }

  private:
    CallHook* m_hook = nullptr;
};

// The hook's verdict on a call; true when the call must fail (errno is set then).
bool failed(Call call, int fd, std::size_t& limit) {
    if (installedHook.load() == nullptr) return false;  // the common case costs one load
    const HeldHook held;
    CallHook* hook = held.get();
    if (!hook) return false;
    const auto fault = hook->before(call, fd);
    if (!fault) return false;
    if (fault->error != 0) {
        errno = fault->error;
        return true;
    }
    // A limit of 0 is raised to 1, so a hooked receive never returns 0, which callers would read
    // as the peer closing the connection.
    limit = std::max<std::size_t>(1, fault->limit);
    return false;
}

bool failed(Call call, int fd) {
    std::size_t unused = SIZE_MAX;
    return failed(call, fd, unused);
}

}  // namespace

void setCallHook(CallHook* hook) {
    // Store first, then wait: a thread counted after the store loads the new hook, so only earlier
    // holders delay the return.
    installedHook = hook;
    while (callsInHook.load() != 0) std::this_thread::yield();
}

int openSocket(int type) {
    if (failed(Call::Socket, -1)) return -1;
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd >= 0 && installedHook.load() != nullptr) {
        const HeldHook held;
        if (held.get()) held.get()->opened(fd);
    }
    return fd;
}

void closeSocket(int fd) {
    if (fd < 0) return;
    if (installedHook.load() != nullptr) {
        const HeldHook held;
        if (held.get()) held.get()->closed(fd);
    }
    ::close(fd);
}

int setOption(int fd, int level, int name, const void* value, socklen_t size) {
    if (failed(Call::SetOption, fd)) return -1;
    return ::setsockopt(fd, level, name, value, size);
}

int connectTo(int fd, const sockaddr_in& peer) {
    if (failed(Call::Connect, fd)) return -1;
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
}

int pollOne(pollfd& entry, int timeoutMs) {
    if (failed(Call::Poll, entry.fd)) return -1;
    return ::poll(&entry, 1, timeoutMs);
}

ssize_t sendSome(int fd, const void* data, std::size_t length, int flags) {
    std::size_t limit = SIZE_MAX;
    if (failed(Call::Send, fd, limit)) return -1;
    return ::send(fd, data, std::min(length, limit), flags);
}

ssize_t sendVectors(int fd, const msghdr& message, int flags) {
    std::size_t limit = SIZE_MAX;
    if (failed(Call::Send, fd, limit)) return -1;
    if (limit == SIZE_MAX) return ::sendmsg(fd, &message, flags);
    // A short write: the same vectors cut after `limit` bytes.
    std::vector<iovec> cut;
    // Example: vectors of 5 and 10 bytes with a limit of 8 give pieces of 5 and 3; the loop stops
    // once the limit reaches 0.
    for (std::size_t i = 0; i < message.msg_iovlen && limit > 0; ++i) {
        iovec piece = message.msg_iov[i];
        piece.iov_len = std::min(piece.iov_len, limit);
        limit -= piece.iov_len;
        cut.push_back(piece);
    }
    msghdr shorter = message;
    shorter.msg_iov = cut.data();
    shorter.msg_iovlen = cut.size();
    return ::sendmsg(fd, &shorter, flags);
}

ssize_t receiveSome(int fd, void* data, std::size_t length, int flags) {
    std::size_t limit = SIZE_MAX;
    if (failed(Call::Receive, fd, limit)) return -1;
    return ::recv(fd, data, std::min(length, limit), flags);
}

int shutdownBoth(int fd) {
    if (failed(Call::Shutdown, fd)) return -1;
    return ::shutdown(fd, SHUT_RDWR);
}

}  // namespace tandrel::net
