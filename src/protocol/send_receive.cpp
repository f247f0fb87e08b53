#include "protocol/send_receive.h"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "protocol/net/socket.h"
#include "protocol/packet_header.h"

namespace tandrel {

long SendAll(int fd, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return -1;
        }
    }
    return static_cast<long>(sent);
}

long ReceiveAll(int fd, void* data, std::size_t length) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t received = 0;
    while (received < length) {
        const ssize_t n = ::recv(fd, bytes + received, length - received, 0);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return -1;
        }
    }
    return static_cast<long>(received);
}

int SendRequest(int fd, std::uint32_t cmd, std::uint32_t subCmd, const void* payload,
                std::size_t length) {
    if (length > kMaxPayload || (length > 0 && payload == nullptr)) return -1;
    if (net::waitWritable(fd, std::chrono::seconds(3)) != net::WaitResult::Ready) return -1;
    PacketHeader header;
    header.cmd = cmd;
    header.subCmd = subCmd;
    header.dataLen = static_cast<std::uint32_t>(length);
    // One buffer, one send: the header never travels in a segment of its own.
    std::vector<std::uint8_t> message(kHeaderSize + length);
    header.encodeTo(message.data());
    if (length > 0) std::memcpy(message.data() + kHeaderSize, payload, length);
    return SendAll(fd, message.data(), message.size()) == static_cast<long>(message.size()) ? 0
                                                                                            : -1;
}

}  // namespace tandrel
