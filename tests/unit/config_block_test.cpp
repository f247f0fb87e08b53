/*
 * Tests `compareConfigBlocks`, which compares a configuration block from a file with one read from
 * a device. It names the first part in which they differ, ignores set byte ranges, and ignores
 * some bytes depending on a 16-bit value both blocks hold. It also tests `hasConfigMarker` on the
 * four bytes at offset 16180. Each case starts from two identical sample blocks and changes one or
 * both before comparing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/maintenance/config_block.h"

using namespace tandrel;

namespace {

// Fills every byte with a varying pattern so that any flipped byte differs. It then writes 16184
// little-endian into the four bytes at 16180, which the marker test requires.
ConfigBlock sampleBlock() {
    ConfigBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
    block[16180] = 16184 & 0xFF;
    block[16181] = 16184 >> 8;
    block[16182] = 0;
    block[16183] = 0;
    return block;
}

// Writes a 16-bit value little-endian at `offset` and `offset + 1`.
void put16(ConfigBlock& block, std::size_t offset, std::uint16_t value) {
    block[offset] = value & 0xFF;
    block[offset + 1] = value >> 8;
}

struct VerifyCase {
    const char* name;
    std::function<void(ConfigBlock& file, ConfigBlock& device)> change;
    const char* expected;
    friend void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigVerifyTable : public ::testing::TestWithParam<VerifyCase> {};

// `consistent` must agree with the result text being "一致", so a label and the flag cannot drift
// apart.
TEST_P(ConfigVerifyTable, FirstDifferingPartNamesTheResult) {
    ConfigBlock file = sampleBlock();
    ConfigBlock device = sampleBlock();
    GetParam().change(file, device);
    const ConfigComparison result = compareConfigBlocks(file, device);
    EXPECT_EQ(sourceText(result.text), GetParam().expected);
    EXPECT_EQ(result.consistent, result.text == "一致");
}

const VerifyCase kCases[] = {
    {"identical", [](ConfigBlock&, ConfigBlock&) {}, "一致"},
    {"only cleared bytes differ",
     [](ConfigBlock&, ConfigBlock& d) {
         // These single bytes and four 32-byte ranges are expected to be ignored. Flipping them
         // all still gives "一致".
         for (std::size_t offset : {1610u, 1611u, 1628u, 1629u, 1615u}) d[offset] ^= 0xFF;
         for (std::size_t start : {236u, 270u, 5392u, 8292u})
             for (std::size_t i = 0; i < 32; ++i) d[start + i] ^= 0x5A;
     },
     "一致"},
    {"byte 1600 while both streams say 2",
     [](ConfigBlock& f, ConfigBlock& d) {
         // With the 16-bit value at 1598 equal to 2 in both blocks, byte 1600 is not compared. The
         // next case leaves it at the sample value, and the same flip then counts as a MAIN
         // mismatch.
         put16(f, 1598, 2);
         put16(d, 1598, 2);
         d[1600] ^= 0xFF;
     },
     "一致"},
    {"byte 1600 while the stream value is not 2",
     [](ConfigBlock&, ConfigBlock& d) { d[1600] ^= 1; }, "不匹配(MAIN)"},
    {"byte 1618 while both sub streams say 2",
     [](ConfigBlock& f, ConfigBlock& d) {
         // The same rule for the 16-bit value at 1616 and byte 1618.
         put16(f, 1616, 2);
         put16(d, 1616, 2);
         d[1618] ^= 0xFF;
     },
     "一致"},
    {"network outside the cleared ranges",
     [](ConfigBlock&, ConfigBlock& d) {
         // Bytes 232 and 433 lie outside the ignored ranges that begin at 236 and 270, so they do
         // count.
         d[232] ^= 1;
         d[433] ^= 1;
     },
     "不匹配(NETWORK)"},
    {"MAIN is checked before IMAGE",
     [](ConfigBlock&, ConfigBlock& d) {
         // Both bytes differ, and MAIN is reported because it is checked first.
         d[1580] ^= 1;
         d[1605] ^= 1;
     },
     "不匹配(MAIN)"},
    {"IMAGE second range", [](ConfigBlock&, ConfigBlock& d) { d[7071] ^= 1; }, "不匹配(IMAGE)"},
    {"SUB", [](ConfigBlock&, ConfigBlock& d) { d[1631] ^= 1; }, "不匹配(SUB)"},
    {"AUDIO", [](ConfigBlock&, ConfigBlock& d) { d[1632] ^= 1; }, "不匹配(AUDIO)"},
    {"OSD", [](ConfigBlock&, ConfigBlock& d) { d[1857] ^= 1; }, "不匹配(OSD)"},
    {"PORT second range", [](ConfigBlock&, ConfigBlock& d) { d[9924] ^= 1; }, "不匹配(PORT)"},
    {"byte 100 has no label", [](ConfigBlock&, ConfigBlock& d) { d[100] ^= 1; }, "不匹配"},
};

// Case names hold spaces, which test names may not contain, so every character that is not a
// letter or digit becomes '_'.
INSTANTIATE_TEST_SUITE_P(Parts, ConfigVerifyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Changing the stored value to 16183 is enough to lose the marker.
TEST(ConfigBlock, MarkerMustHoldTheBlockSize) {
    ConfigBlock block = sampleBlock();
    EXPECT_TRUE(hasConfigMarker(block));
    block[16180] = 16183 & 0xFF;
    EXPECT_FALSE(hasConfigMarker(block));
}

}  // namespace
