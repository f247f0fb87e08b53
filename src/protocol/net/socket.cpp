/*
 * Implements the descriptor-owning Socket, bounded waits, and IPv4 text helpers on top of the call
 * wrappers. Sockets are opened and closed through openSocket and closeSocket, so an installed hook
 * sees both. Each wait runs against a fixed steady-clock deadline, so a poll interrupted by a
 * signal resumes with only the time left.
 */
#include "protocol/net/socket.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include "protocol/net/calls.h"

namespace tandrel::net {

Socket& Socket::operator=(Socket&& other) noexcept {
    // Self-move is a no-op. Otherwise the held descriptor is closed before the other's is taken,
    // so neither leaks.
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

Socket Socket::udp() {
    return Socket(openSocket(SOCK_DGRAM));
}

Socket Socket::tcp() {
    return Socket(openSocket(SOCK_STREAM));
}

int Socket::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

void Socket::close() {
    closeSocket(m_fd);
    m_fd = -1;
}

namespace {

// Errors and hang-ups count as ready: they show up on the next read or write.
WaitResult pollFor(pollfd* fds, std::size_t count, std::chrono::milliseconds timeout) {
    const auto polled = std::span(fds, count);
    // poll ignores negative descriptors and would just time out, so one fails the wait at once.
    for (const pollfd& p : polled)
        if (p.fd < 0) return WaitResult::Error;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Clamped at 0, so a passed deadline polls once without blocking instead of passing a
        // negative, unbounded timeout.
        const int ms = static_cast<int>(std::max<long long>(0, left.count()));
        // One descriptor goes through the call seam, so tests can fail it; the adapter sets
        // of the multi-interface search poll directly.
        const int n = count == 1 ? pollOne(fds[0], ms) : ::poll(fds, count, ms);
        if (n > 0) {
            for (const pollfd& p : polled)
                if (p.revents & POLLNVAL) return WaitResult::Error;
            return WaitResult::Ready;
        }
        if (n == 0) return WaitResult::Timeout;
        // EINTR loops back and recomputes the time left from the deadline.
        if (errno != EINTR) return WaitResult::Error;
    }
}

WaitResult waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd p{fd, events, 0};
    return pollFor(&p, 1, timeout);
}

}  // namespace

WaitResult waitReadable(int fd, std::chrono::milliseconds timeout) {
    return waitFor(fd, POLLIN, timeout);
}

WaitResult waitWritable(int fd, std::chrono::milliseconds timeout) {
    return waitFor(fd, POLLOUT, timeout);
}

WaitResult waitAnyReadable(const std::vector<int>& fds, std::chrono::milliseconds timeout,
                           std::vector<bool>& ready) {
    std::vector<pollfd> polled;
    polled.reserve(fds.size());
    for (const int fd : fds) polled.push_back({fd, POLLIN, 0});
    // An empty set is an error rather than a plain sleep until the timeout.
    const WaitResult result =
        fds.empty() ? WaitResult::Error : pollFor(polled.data(), polled.size(), timeout);
    ready.assign(fds.size(), false);
    for (std::size_t i = 0; i < polled.size(); ++i) ready[i] = polled[i].revents != 0;
    return result;
}

std::optional<in_addr> parseIpv4(std::string_view text) {
    // Over 15 characters cannot be dotted IPv4; the copy gives inet_pton the terminated string it
    // needs.
    if (text.empty() || text.size() > 15) return std::nullopt;
    const std::string copy(text);
    in_addr address{};
    if (::inet_pton(AF_INET, copy.c_str(), &address) != 1) return std::nullopt;
    return address;
}

sockaddr_in makeAddress(in_addr address, std::uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr = address;
    return sa;
}

std::string addressText(in_addr address) {
    char buffer[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, buffer, sizeof buffer);
    return buffer;
}

std::string lastErrorText() {
    return std::strerror(errno);
}

}  // namespace tandrel::net
