#pragma once

#include <cstddef>
#include <cstdint>

namespace tandrel {

// Framing helpers for the TCP connections. All return the number of bytes moved (which is
// short when the peer closed) or -1 on a socket error. On our blocking sockets a receive or
// send time-out (SO_RCVTIMEO / SO_SNDTIMEO) is an error: the peer stalled.
long SendAll(int fd, const void* data, std::size_t length);
long ReceiveAll(int fd, void* data, std::size_t length);

// Waits at most 3 s for the socket to become writable, then sends a request header (dataLen
// = payload length, result and reserved 0) and the payload back to back. 0 when every byte
// went out, -1 otherwise (also for a payload above 102400 bytes).
int SendRequest(int fd, std::uint32_t cmd, std::uint32_t subCmd, const void* payload,
                std::size_t length);

}  // namespace tandrel
