#include "protocol/udp_socket.h"

#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "protocol/codes.h"
#include "protocol/net/interfaces.h"
#include "protocol/packet_header.h"

namespace tandrel {
namespace {

// Closes the socket first, so errno tells the caller why the bind failed.
ToolSocket failWith(net::Socket& socket, int error) {
    socket.close();
    errno = error;
    return {};
}

// Binds to `address`:23452 and enables broadcast.
bool bindToolPort(const net::Socket& socket, in_addr address) {
    const sockaddr_in local = net::makeAddress(address, kToolPort);
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return false;
    const int on = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // A search of a large fleet gets hundreds of answers within a few milliseconds; a larger
    // receive buffer holds the burst while the loop reads it. Best effort: the system caps it
    // (net.core.rmem_max) unless the user may exceed that.
    constexpr int kReceiveBuffer = 4 << 20;
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUFFORCE, &kReceiveBuffer,
                     sizeof kReceiveBuffer) != 0)
        ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
    return true;
}

// Ties the socket to one interface before it binds, so that the port is taken on that
// interface only. EPERM: a kernel older than 5.7 keeps this to privileged users.
bool bindToInterface(const net::Socket& socket, const std::string& name, bool& refused) {
    refused = false;
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_BINDTODEVICE, name.c_str(),
                     static_cast<socklen_t>(name.size())) == 0)
        return true;
    refused = errno == EPERM;
    return false;
}

}  // namespace

ToolSocket openToolSocket(std::string_view address) {
    net::Socket socket = net::Socket::udp();
    if (!socket) return {};
    const auto parsed = net::parseIpv4(address);
    if (!parsed) return failWith(socket, EADDRNOTAVAIL);
    if (parsed->s_addr == htonl(INADDR_ANY)) {
        if (!bindToolPort(socket, *parsed)) return failWith(socket, errno);
        return ToolSocket(std::move(socket), std::nullopt);
    }
    const auto owner = net::interfaceOwning(*parsed);
    if (!owner) return failWith(socket, EADDRNOTAVAIL);
    bool refused = false;
    in_addr bindAddress{htonl(INADDR_ANY)};
    if (!bindToInterface(socket, owner->name, refused)) {
        if (!refused) return failWith(socket, errno);
        bindAddress = *parsed;  // unicast answers only
    }
    if (!bindToolPort(socket, bindAddress)) return failWith(socket, errno);
    return ToolSocket(std::move(socket), *parsed);
}

bool broadcastDatagram(const ToolSocket& socket, const std::uint8_t* data, std::size_t size) {
    sockaddr_in destination = net::makeAddress(in_addr{INADDR_BROADCAST}, kDevicePort);
    iovec part{const_cast<std::uint8_t*>(data), size};
    msghdr message{};
    message.msg_name = &destination;
    message.msg_namelen = sizeof destination;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (const auto source = socket.source()) {
        // The wildcard bind leaves the source to the system; name the adapter's address.
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst = *source;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
    const ssize_t sent = ::sendmsg(socket.fd(), &message, MSG_NOSIGNAL);
    return sent == static_cast<ssize_t>(size);
}

long receiveDatagram(const ToolSocket& socket, std::vector<std::uint8_t>& buffer) {
    if (buffer.size() < kMessageBufferSize) buffer.resize(kMessageBufferSize);
    for (;;) {
        const ssize_t n = ::recv(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

}  // namespace tandrel
