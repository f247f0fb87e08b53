#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "protocol/net/socket.h"

// The socket every UDP exchange and the device search use: port 23452 on the chosen adapter,
// broadcast enabled, sending to 255.255.255.255:23451.
//
// Cameras outside the adapter's subnet cannot answer by unicast and answer by broadcast, so the
// socket must hear broadcasts as well as datagrams addressed to the adapter. A socket bound to
// the adapter's address hears only the latter, so this one is bound to the wildcard address and
// to the adapter's interface (SO_BINDTODEVICE): it hears every datagram for the port that
// arrives on that interface and none from another (one sent from this host to the adapter's
// address counts as arriving on the adapter), and each request leaves through that interface
// with the adapter's address as source. Binding to an interface needs no privilege
// since Linux 5.7 (the option is refused to ordinary users only once a socket is bound to a
// device already). The port stays exclusive per interface (no SO_REUSEADDR): a second tool on
// the same adapter fails to bind, while tools on two different adapters work side by side.
namespace tandrel {

class ToolSocket {
  public:
    ToolSocket() = default;
    ToolSocket(net::Socket socket, std::optional<in_addr> source)
        : m_socket(std::move(socket)), m_source(source) {}

    int fd() const { return m_socket.fd(); }
    bool valid() const { return m_socket.valid(); }
    explicit operator bool() const { return valid(); }
    // The address requests are sent from; nullopt for the wildcard adapter 0.0.0.0.
    std::optional<in_addr> source() const { return m_source; }

  private:
    net::Socket m_socket;
    std::optional<in_addr> m_source;
};

// Opens the tool's socket for the adapter whose address is given. The adapter 0.0.0.0 binds
// the wildcard address on no interface: it hears the port on every interface, and the system
// picks the interface a broadcast leaves through. Returns an invalid socket when creation or
// bind fails; errno then tells why: EADDRNOTAVAIL for a text that is not a dotted IPv4
// address or an address that is not this host's, EADDRINUSE when the port is taken on that
// interface. On a kernel that refuses the interface binding to ordinary users the socket falls
// back to the adapter's address and then hears unicast answers only.
ToolSocket openToolSocket(std::string_view address);

// Sends one datagram to 255.255.255.255:23451 from the socket's source address; false when the
// send fails.
bool broadcastDatagram(const ToolSocket& socket, const std::uint8_t* data, std::size_t size);

// Receives one datagram into buffer (resized to the 102416-byte message buffer, never
// shrunk). Returns the received size, or -1 on failure. A larger datagram is cut to the
// buffer size and so never passes a size check.
long receiveDatagram(const ToolSocket& socket, std::vector<std::uint8_t>& buffer);

}  // namespace tandrel
