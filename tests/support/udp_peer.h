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

    explicit UdpPeer(Script script) : script_(std::move(script)) {
        socket_ = net::Socket::udp();
        const sockaddr_in any = net::makeAddress(in_addr{htonl(INADDR_ANY)}, kDevicePort);
        bound_ = socket_ &&
                 ::bind(socket_.fd(), reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
        wake_ = ::eventfd(0, EFD_CLOEXEC);
        if (bound_) thread_ = std::thread([this] { run(); });
    }
    ~UdpPeer() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
        if (thread_.joinable()) thread_.join();
        ::close(wake_);
    }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool bound() const { return bound_; }
    std::vector<Bytes> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    void run() {
        Bytes buffer(65536);
        for (;;) {
            pollfd fds[2] = {{socket_.fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) return;
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(socket_.fd(), buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) continue;
            const Bytes request(buffer.begin(), buffer.begin() + n);
            {
                std::lock_guard lock(mutex_);
                received_.push_back(request);
            }
            for (const Bytes& reply : script_(request))
                ::sendto(socket_.fd(), reply.data(), reply.size(), 0,
                         reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }

    Script script_;
    net::Socket socket_;
    bool bound_ = false;
    int wake_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Bytes> received_;
};

}  // namespace tandrel::test
