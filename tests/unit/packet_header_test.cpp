/*
 * Checks PacketHeader's 16-byte little-endian layout, with cmd at offset 0, subCmd at 4, dataLen
 * at 8 and result at 12. It also checks that decode reverses encode; e.g. dataLen 472 is 0x01D8,
 * stored as D8 01.
 */
#include <gtest/gtest.h>

#include "protocol/packet_header.h"

using tandrel::PacketHeader;

TEST(PacketHeader, EncodesLittleEndianFieldByField) {
    PacketHeader h;
    h.cmd = 0x4001;
    h.subCmd = 0x1006;
    h.dataLen = 472;
    h.result = 2;
    const auto bytes = h.encode();
    const std::array<std::uint8_t, 16> expected{0x01, 0x40, 0, 0, 0x06, 0x10, 0, 0,
                                                0xD8, 0x01, 0, 0, 2,    0,    0, 0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(PacketHeader::decode(bytes.data()), h);
}

TEST(PacketHeader, RequestHeaderHasZeroResultAndReserved) {
    PacketHeader h;
    h.cmd = 0x4002;
    const auto bytes = h.encode();
    for (int i = 12; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
}
