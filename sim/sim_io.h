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
// The NUL-terminated text in a fixed field of `bytes`.
std::string fieldText(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                      std::size_t width);

}  // namespace tandrel::sim
