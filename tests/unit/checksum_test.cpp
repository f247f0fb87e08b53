#include <gtest/gtest.h>

#include <string>

#include "protocol/netlib_udp.h"

using tandrel::jsonChecksum;

namespace {

// Bit-by-bit chained CRC exactly as the exchange defines it.
std::uint32_t chainedReference(const std::string& text) {
    std::uint32_t value = 0xFFFFFFFFu;
    std::size_t offset = 0;
    do {
        const std::size_t end = std::min(text.size(), offset + 4096);
        std::uint32_t reg = value;
        for (; offset < end; ++offset) {
            const auto byte = static_cast<std::uint8_t>(text[offset]);
            for (int bit = 0; bit < 8; ++bit)
                reg = ((reg ^ (byte >> bit)) & 1u) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
        }
        value = ~reg;
    } while (offset < text.size());
    return value;
}

std::uint32_t plainCrc(const std::string& text) {
    std::uint32_t reg = 0xFFFFFFFFu;
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            reg = ((reg ^ (byte >> bit)) & 1u) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return ~reg;
}

std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return text;
}

}  // namespace

TEST(JsonChecksum, KnownValues) {
    EXPECT_EQ(jsonChecksum("abc"), 0x352441C2u);
    EXPECT_EQ(jsonChecksum(""), 0u);
}

class JsonChecksumSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(JsonChecksumSizes, MatchesChainedBitwiseDefinition) {
    const std::string text = pattern(GetParam());
    EXPECT_EQ(jsonChecksum(text), chainedReference(text));
}

// 4096 is one piece; 4097 is a piece of 4096 and a piece of 1; 8192 and 8193 cross twice.
INSTANTIATE_TEST_SUITE_P(PieceBoundaries, JsonChecksumSizes,
                         ::testing::Values(1, 4095, 4096, 4097, 8192, 8193, 20000));

TEST(JsonChecksum, PlainCrcForOnePieceOnly) {
    // One piece is the ordinary CRC-32 of the text; a second piece starts from the inverted
    // result of the first, so the value then differs from the CRC-32 of the whole text.
    EXPECT_EQ(jsonChecksum(pattern(4096)), plainCrc(pattern(4096)));
    EXPECT_NE(jsonChecksum(pattern(4097)), plainCrc(pattern(4097)));
}
