/*
 * Moves whole byte ranges over a TCP socket without blocking past a deadline. SendAll and
 * ReceiveAll loop over partial non-blocking calls and ask ready() before each one how much time is
 * left. Interrupted and would-block calls are retried; any other error, or a deadline that runs
 * out, gives -1. SendRequest puts the encoded header and the payload into one buffer and hands it
 * to SendAll with a fresh send deadline.
 */
#include "protocol/send_receive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "protocol/net/calls.h"
#include "protocol/net/socket.h"
#include "protocol/packet_header.h"
#include "protocol/waits.h"

namespace tandrel {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for the next call, at most until the deadline and for at
// most `gap`.
bool ready(int fd, bool forSending, Deadline deadline,
           std::chrono::milliseconds gap = std::chrono::milliseconds::max()) {
    // The wait is the smaller of gap and the time left. For example, with 5 s left and a 2 s gap
    // it waits 2 s. The default gap (max) leaves only the deadline in force.
    const auto left = std::min(
        gap, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    // A deadline that has already passed gives a zero or negative count, so no wait is tried at
    // all.
    if (left.count() <= 0) return false;
    const auto wait = forSending ? net::waitWritable(fd, left) : net::waitReadable(fd, left);
    return wait == net::WaitResult::Ready;
}

bool retryable(int error) {
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

long SendAll(int fd, const void* data, std::size_t length, Deadline deadline) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t sent = 0;
    while (sent < length) {
        // The wait is repeated before every partial send, so each pass only gets the time that is
        // still left.
        if (!ready(fd, true, deadline)) return -1;
        const ssize_t n =
            net::sendSome(fd, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // A zero-byte send ends the loop, and the caller sees a count shorter than length.
            break;
        } else if (!retryable(errno)) {
            return -1;
        }
    }
    return static_cast<long>(sent);
}

long ReceiveAll(int fd, void* data, std::size_t length, Deadline deadline,
                std::chrono::milliseconds gap) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t received = 0;
    while (received < length) {
        // The gap bounds every wait, including the pauses between partial reads of the same piece.
        if (!ready(fd, false, deadline, gap)) return -1;
        const ssize_t n = net::receiveSome(fd, bytes + received, length - received, MSG_DONTWAIT);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
        } else if (n == 0) {
            // Zero means the peer closed the connection; the count read so far is returned, which
            // is shorter than length.
            break;
        } else if (!retryable(errno)) {
            return -1;
        }
    }
    return static_cast<long>(received);
}

int SendRequest(int fd, std::uint32_t cmd, std::uint32_t subCmd, const void* payload,
                std::size_t length) {
    // An oversized payload, or a null pointer with a non-zero length, is refused before any
    // waiting or allocation.
    if (length > kMaxPayload || (length > 0 && payload == nullptr)) return -1;
    if (net::waitWritable(fd, wait::kWritable) != net::WaitResult::Ready) return -1;
    PacketHeader header;
    header.cmd = cmd;
    header.subCmd = subCmd;
    header.dataLen = static_cast<std::uint32_t>(length);
    // One buffer, one send: the header never travels in a segment of its own.
    std::vector<std::uint8_t> message(kHeaderSize + length);
    header.encodeTo(message.data());
    if (length > 0) std::memcpy(message.data() + kHeaderSize, payload, length);
    // The send deadline starts only once the socket has proved writable above.
    const long sent = SendAll(fd, message.data(), message.size(), deadlineIn(wait::kSendLimit));
    // A short count, as after a peer close, also reports failure.
    return sent == static_cast<long>(message.size()) ? 0 : -1;
}

}  // namespace tandrel
