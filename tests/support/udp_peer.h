/*
 * Stands in for a device on the device port. The constructor binds a UDP socket on every local
 * address and, only if the bind works, starts a thread that waits in poll on that socket and on an
 * eventfd. Each datagram is copied into the received list under the mutex, then passed to the
 * script, and each reply goes back to the sender's address. The destructor writes to the eventfd
 * so the thread's poll returns and the thread exits before the join. received() may be called from
 * the test thread while the peer runs.
 */
#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "protocol/codes.h"
#include "protocol/net/socket.h"

namespace tandrel::test {

// A scripted device on UDP port 23451: every datagram it receives is recorded and handed to
// the script, whose returned datagrams are sent back to the sender in order. For answers the
// simulator would never give.
class UdpPeer {
  public:
    using Bytes = std::vector<std::uint8_t>;
    using Script = std::function<std::vector<Bytes>(const Bytes& request)>;

    explicit UdpPeer(Script script) : m_script(std::move(script)) {
        m_socket = net::Socket::udp();
        const sockaddr_in any = net::makeAddress(in_addr{htonl(INADDR_ANY)}, kDevicePort);
        // If the socket or the bind fails, no thread starts, so bound() reports false and
        // received() stays empty.
        m_bound = m_socket &&
                  ::bind(m_socket.fd(), reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
        m_wake = ::eventfd(0, EFD_CLOEXEC);
        if (m_bound) m_thread = std::thread([this] { run(); });
    }
    ~UdpPeer() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(m_wake, &one, sizeof one);
        if (m_thread.joinable()) m_thread.join();
        ::close(m_wake);
    }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool bound() const { return m_bound; }
    std::vector<Bytes> received() const {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

  private:
    void run() {
        Bytes buffer(65536);
        for (;;) {
            pollfd fds[2] = {{m_socket.fd(), POLLIN, 0}, {m_wake, POLLIN, 0}};
            // The thread ends when poll fails or the eventfd is readable, even with a datagram
            // still waiting, so the destructor's write stops it without reading more.
            if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) return;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(m_socket.fd(), buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) continue;
            const Bytes request(buffer.begin(), buffer.begin() + n);
            {
                std::lock_guard lock(m_mutex);
                m_received.push_back(request);
            }
            for (const Bytes& reply : m_script(request))
                ::sendto(m_socket.fd(), reply.data(), reply.size(), 0,
                         reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }

    Script m_script;
    net::Socket m_socket;
    bool m_bound = false;
    int m_wake = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Bytes> m_received;
};

}  // namespace tandrel::test
