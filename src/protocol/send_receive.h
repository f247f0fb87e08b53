#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tandrel {

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline deadlineIn(std::chrono::milliseconds span) {
    return std::chrono::steady_clock::now() + span;
}

// Framing helpers for the TCP connections. Each moves one whole piece (a header, a payload, a
// chunk) before its deadline: it waits for the socket with the time left before every call,
// so a peer that trickles bytes cannot stretch the piece beyond its bound. They return the
// number of bytes moved (short when the peer closed) or -1 on a socket error or when the
// deadline passed first. A receive may also bound the pause between two pieces (`gap`).
long SendAll(int fd, const void* data, std::size_t length, Deadline deadline);
long ReceiveAll(int fd, void* data, std::size_t length, Deadline deadline,
                std::chrono::milliseconds gap = std::chrono::milliseconds::max());

// Waits at most 3 s for the socket to become writable, then sends a request header (dataLen
// = payload length, result and reserved 0) and the payload back to back within kSendLimit.
// 0 when every byte went out, -1 otherwise (also for a payload above 102400 bytes).
int SendRequest(int fd, std::uint32_t cmd, std::uint32_t subCmd, const void* payload,
                std::size_t length);

}  // namespace tandrel
