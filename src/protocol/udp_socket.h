#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/net/socket.h"

// The socket every UDP exchange and the device search use: bound to the adapter's address at
// port 23452, broadcast enabled, sending to 255.255.255.255:23451.
namespace tandrel {

// Creates the socket, binds it to address:23452 and sets SO_BROADCAST, in that order. Returns
// an invalid socket when creation or bind fails; errno then tells why (an address text that
// is not a dotted IPv4 address fails with EADDRNOTAVAIL).
net::Socket openToolSocket(std::string_view address);

// Sends one datagram to 255.255.255.255:23451; false when the send fails.
bool broadcastDatagram(const net::Socket& socket, const std::uint8_t* data, std::size_t size);

// Receives one datagram into buffer (resized to the 102416-byte message buffer, never
// shrunk). Returns the received size, or -1 on failure. A larger datagram is cut to the
// buffer size and so never passes a size check.
long receiveDatagram(const net::Socket& socket, std::vector<std::uint8_t>& buffer);

}  // namespace tandrel
