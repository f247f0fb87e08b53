#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <netinet/in.h>

namespace tandrel::net {

// Owns one socket descriptor and closes it on every path.
class Socket {
  public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& other) noexcept : m_fd(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    ~Socket() { close(); }

    static Socket udp();
    static Socket tcp();

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    explicit operator bool() const { return valid(); }
    int release();
    void close();

  private:
    int m_fd = -1;
};

enum class WaitResult { Ready, Timeout, Error };

// select()-style waits with an explicit bound; EINTR restarts the wait with the remaining time.
WaitResult waitReadable(int fd, std::chrono::milliseconds timeout);
WaitResult waitWritable(int fd, std::chrono::milliseconds timeout);
// Waits until at least one of the descriptors is readable; `ready` then marks which.
WaitResult waitAnyReadable(const std::vector<int>& fds, std::chrono::milliseconds timeout,
                           std::vector<bool>& ready);

// Dotted IPv4 text to an address in network order; empty text or garbage gives nullopt.
std::optional<in_addr> parseIpv4(std::string_view text);
sockaddr_in makeAddress(in_addr address, std::uint16_t port);
std::string addressText(in_addr address);

// The system's text for the last socket error.
std::string lastErrorText();

}  // namespace tandrel::net
