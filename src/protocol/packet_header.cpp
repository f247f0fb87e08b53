/*
 * Converts between the 16-byte message header and its fields, and supplies the little-endian 32-
 * and 16-bit readers and writers that the other protocol code uses. Each value is built from
 * single bytes by shifts, so the result does not depend on the host's byte order.
 */
#include "protocol/packet_header.h"

namespace tandrel {

std::uint32_t readLe32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

void writeLe32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint16_t readLe16(const std::uint8_t* in) {
    // Both bytes are promoted to int before the shift, so bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

void writeLe16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void PacketHeader::encodeTo(std::uint8_t* out) const {
    writeLe32(out, cmd);
    writeLe32(out + 4, subCmd);
    writeLe32(out + 8, dataLen);
    out[12] = result;
    // The three reserved bytes are copied as they are, so decoding and then encoding gives back
    // the same 16 bytes.
    out[13] = reserved[0];
    out[14] = reserved[1];
    out[15] = reserved[2];
}

std::array<std::uint8_t, kHeaderSize> PacketHeader::encode() const {
    std::array<std::uint8_t, kHeaderSize> bytes{};
    encodeTo(bytes.data());
    return bytes;
}

PacketHeader PacketHeader::decode(const std::uint8_t* in) {
    PacketHeader h;
    h.cmd = readLe32(in);
    h.subCmd = readLe32(in + 4);
    h.dataLen = readLe32(in + 8);
    h.result = in[12];
    h.reserved = {in[13], in[14], in[15]};
    return h;
}

}  // namespace tandrel
