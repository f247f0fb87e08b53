#include "protocol/net/socket.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "protocol/net/calls.h"

namespace tandrel::net {

Socket& Socket::operator=(Socket&& other) noexcept {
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

WaitResult waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    if (fd < 0) return WaitResult::Error;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, events, 0};
        const int n = pollOne(p, static_cast<int>(std::max<long long>(0, left.count())));
        if (n > 0) {
            if (p.revents & POLLNVAL) return WaitResult::Error;
            return WaitResult::Ready;  // errors and hang-ups show up on the next read or write
        }
        if (n == 0) return WaitResult::Timeout;
        if (errno != EINTR) return WaitResult::Error;
    }
}

}  // namespace

WaitResult waitReadable(int fd, std::chrono::milliseconds timeout) {
    return waitFor(fd, POLLIN, timeout);
}

WaitResult waitWritable(int fd, std::chrono::milliseconds timeout) {
    return waitFor(fd, POLLOUT, timeout);
}

std::optional<in_addr> parseIpv4(std::string_view text) {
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
