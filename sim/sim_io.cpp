/*
 * Blocking socket helpers for a simulated camera's TCP connections. readMessage reads a fixed
 * header and then its payload through readBytes. sendMessage encodes a header in front of the
 * payload and writes both through sendBytes. BufferedReader serves pieces of a stream from one
 * large buffer, and fieldText extracts NUL-terminated text from fixed-width fields.
 */
#include "sim_io.h"

#include <sys/socket.h>
#include <algorithm>

#include <cerrno>
#include <cstring>

#include "protocol/packet_header.h"

namespace tandrel::sim {

// The camera's own blocking loops: its socket time-outs bound them.
bool sendBytes(int fd, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(fd, bytes, length, MSG_NOSIGNAL);
        // Only an interrupted call is retried; a socket time-out or any other error fails, and the
        // caller cannot tell how many bytes went out.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readBytes(int fd, void* data, std::size_t length) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (length > 0) {
        // 0 means the peer closed; a receive time-out returns -1 with a non-EINTR errno. Both end
        // the loop with false.
        const ssize_t n = ::recv(fd, bytes, length, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<Incoming> readMessage(int fd) {
    std::uint8_t header[kHeaderSize];
    if (!readBytes(fd, header, sizeof header)) return std::nullopt;
    Incoming message{PacketHeader::decode(header), {}};
    // Checked before resize, so an announced length larger than the limit never causes an
    // allocation.
    if (message.header.dataLen > kMaxPayload) return std::nullopt;
    message.payload.resize(message.header.dataLen);
    if (!message.payload.empty() && !readBytes(fd, message.payload.data(), message.payload.size()))
        return std::nullopt;
    return message;
}

bool sendMessage(int fd, std::uint32_t cmd, std::uint32_t subCmd, std::uint8_t result,
                 const std::vector<std::uint8_t>& payload) {
    PacketHeader header;
    header.cmd = cmd;
    header.subCmd = subCmd;
    header.dataLen = static_cast<std::uint32_t>(payload.size());
    header.result = result;
    // Header and payload are built in one buffer, so they are passed to the kernel as a single
    // write.
    std::vector<std::uint8_t> bytes(kHeaderSize + payload.size());
    header.encodeTo(bytes.data());
    std::copy(payload.begin(), payload.end(), bytes.begin() + kHeaderSize);
    return sendBytes(fd, bytes.data(), bytes.size());
}

const std::uint8_t* BufferedReader::take(std::size_t length) {
    // A piece longer than the buffer can never be contiguous, so it fails at once.
    if (length > m_buffer.size()) return nullptr;
    if (m_end - m_begin < length) {
        // The buffer is compacted only when the tail cannot hold the piece. With capacity 16,
        // begin 12, end 14 and length 6, the 2 pending bytes move to the front and reading
        // continues at offset 2.
        if (m_buffer.size() - m_begin < length) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_begin = 0;
        }
        while (m_end - m_begin < length) {
            // Reads as much as fits, which may be more than asked for; the extra bytes serve the
            // next take.
            const ssize_t n = ::recv(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
            if (n > 0)
                m_end += static_cast<std::size_t>(n);
            else if (n == 0 || errno != EINTR)
                return nullptr;
        }
    }
    // The pointer aims into the buffer, so the next take's memmove or recv may overwrite it.
    const std::uint8_t* piece = m_buffer.data() + m_begin;
    m_begin += length;
    return piece;
}

std::string fieldText(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                      std::size_t width) {
    if (offset >= bytes.size()) return {};
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    // The width is clamped to the bytes that remain: size 10, offset 8, width 4 reads 2 bytes; a
    // field with no NUL yields all of them.
    const auto end = begin + static_cast<std::ptrdiff_t>(std::min(width, bytes.size() - offset));
    return std::string(begin, std::find(begin, end, 0));
}

}  // namespace tandrel::sim
