#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/packet_header.h"

namespace tandrel::sim {

// A message as a camera reads it from a connection.
struct Incoming {
    PacketHeader header;
    std::vector<std::uint8_t> payload;
};

// Reads one header and its payload; nullopt when the connection ended, stalled or announced
// more than 102400 bytes.
std::optional<Incoming> readMessage(int fd);
bool sendMessage(int fd, std::uint32_t cmd, std::uint32_t subCmd, std::uint8_t result,
                 const std::vector<std::uint8_t>& payload = {});
bool sendBytes(int fd, const void* data, std::size_t length);
bool readBytes(int fd, void* data, std::size_t length);
// Reads a connection in large blocks and hands out contiguous pieces of it, so that a stream
// of small messages costs few system calls.
class BufferedReader {
  public:
    explicit BufferedReader(int fd, std::size_t capacity = 256 * 1024)
        : m_fd(fd), m_buffer(capacity) {}
    // The next `length` bytes (at most the capacity), valid until the next call; null when the
    // connection ended or failed first.
    const std::uint8_t* take(std::size_t length);

  private:
    int m_fd;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

// The NUL-terminated text in a fixed field of `bytes`.
std::string fieldText(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                      std::size_t width);

}  // namespace tandrel::sim
