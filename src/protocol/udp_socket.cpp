#include "protocol/udp_socket.h"

#include <sys/socket.h>

#include <cerrno>

#include "protocol/codes.h"
#include "protocol/packet_header.h"

namespace tandrel {

net::Socket openToolSocket(std::string_view address) {
    net::Socket socket = net::Socket::udp();
    if (!socket) return socket;
    const auto parsed = net::parseIpv4(address);
    if (!parsed) {
        socket.close();
        errno = EADDRNOTAVAIL;
        return socket;
    }
    const sockaddr_in local = net::makeAddress(*parsed, kToolPort);
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int error = errno;
        socket.close();
        errno = error;
        return socket;
    }
    const int on = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return socket;
}

bool broadcastDatagram(const net::Socket& socket, const std::uint8_t* data, std::size_t size) {
    const sockaddr_in destination = net::makeAddress(in_addr{INADDR_BROADCAST}, kDevicePort);
    const ssize_t sent =
        ::sendto(socket.fd(), data, size, MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    return sent == static_cast<ssize_t>(size);
}

long receiveDatagram(const net::Socket& socket, std::vector<std::uint8_t>& buffer) {
    if (buffer.size() < kMessageBufferSize) buffer.resize(kMessageBufferSize);
    for (;;) {
        const ssize_t n = ::recv(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

}  // namespace tandrel
