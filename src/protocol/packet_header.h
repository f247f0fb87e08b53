#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tandrel {

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kMaxPayload = 102400;
inline constexpr std::size_t kMessageBufferSize = kHeaderSize + kMaxPayload;

// The 16-byte header in front of every device message. Encoded field by field in
// little-endian order, never by copying the struct.
struct PacketHeader {
    std::uint32_t cmd = 0;
    std::uint32_t subCmd = 0;
    std::uint32_t dataLen = 0;
    std::uint8_t result = 0;
    std::array<std::uint8_t, 3> reserved{};

    std::array<std::uint8_t, kHeaderSize> encode() const;
    void encodeTo(std::uint8_t* out) const;
    static PacketHeader decode(const std::uint8_t* in);

    bool operator==(const PacketHeader&) const = default;
};

std::uint32_t readLe32(const std::uint8_t* in);
void writeLe32(std::uint8_t* out, std::uint32_t value);
std::uint16_t readLe16(const std::uint8_t* in);
void writeLe16(std::uint8_t* out, std::uint16_t value);

}  // namespace tandrel
