/*
 * Covers the small text utilities and the DeviceInfo byte record. FormatNumber pads with zeros the
 * way printf does, IpToText and TextToIp convert between a 32-bit address and dotted text, and
 * SplitFileName splits a path into base name and extension. The DeviceInfo tests fix field offsets
 * in the raw record, how texts end, GBK to UTF-8 conversion and little-endian integers.
 */
#include <gtest/gtest.h>

#include "core/text_helpers.h"
#include "protocol/device_info.h"

using namespace tandrel;

TEST(FormatNumber, FollowsPrintfRules) {
    EXPECT_EQ(FormatNumber(7, 3), "007");
    EXPECT_EQ(FormatNumber(1234, 3), "1234");
    // The minus sign counts toward the width: -5 in width 3 is "-05".
    EXPECT_EQ(FormatNumber(-5, 3), "-05");
    EXPECT_EQ(FormatNumber(0, 3), "000");
    // Width 0 means no padding.
    EXPECT_EQ(FormatNumber(80, 0), "80");
}

TEST(FormatNumber, WideWidthsKeepEveryDigit) {
    // For each width, 1234 is padded with width minus 4 zeros, e.g. 28 zeros at width 32.
    for (const int width : {31, 32, 40, 63}) {
        const std::string text = FormatNumber(1234, width);
        ASSERT_EQ(text.size(), static_cast<std::size_t>(width)) << width;
        EXPECT_EQ(text, std::string(static_cast<std::size_t>(width) - 4, '0') + "1234") << width;
    }
    // At width 40, -5 becomes the sign, 38 zeros and the digit.
    EXPECT_EQ(FormatNumber(-5, 40), "-" + std::string(38, '0') + "5");
}

TEST(IpToText, MostSignificantByteFirst) {
    // 0xC0A80101 reads from the high byte down: C0 is 192, A8 is 168, then 1 and 1.
    EXPECT_EQ(IpToText(0xC0A80101), "192.168.1.1");
    EXPECT_EQ(IpToText(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(IpToText(0), "0.0.0.0");
}

TEST(TextToIp, AcceptsOnlyDottedQuads) {
    std::uint32_t v = 0;
    EXPECT_TRUE(TextToIp("192.168.1.88", v));
    EXPECT_EQ(v, 0xC0A80158u);
    // Too few or too many parts, a part above 255, a trailing space, letters and an empty part are
    // all refused.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "a.b.c.d", "1..2.3"})
        EXPECT_FALSE(TextToIp(bad, v)) << bad;
}

struct SplitCase {
    std::string path, base, extension;
};

// Quoted, with bytes outside printable ASCII as \xNN: a bare trailing backslash or a raw GBK
// byte would garble the listed test name.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << '"';
    // Printable ASCII is written as is; any other byte becomes \x and two hex digits, e.g. byte
    // 0xB1 as \xB1.
    for (const unsigned char byte : c.path) {
        if (byte >= 0x20 && byte < 0x7F) {
            *os << byte;
        } else {
            const char* digits = "0123456789ABCDEF";
            *os << "\\x" << digits[byte >> 4] << digits[byte & 0xF];
        }
    }
    *os << '"';
}

class SplitFileNameTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFileNameTest, SplitsAtLastSeparatorAndDot) {
    std::string path = GetParam().path;
    // Seeded with a sentinel, so the cases with no extension show the output is overwritten with
    // an empty string.
    std::string extension = "unchanged";
    SplitFileName(path, extension);
    EXPECT_EQ(path, GetParam().base);
    EXPECT_EQ(extension, GetParam().extension);
}

// The dot in fw.dir belongs to a directory and yields no extension; a path ending in a separator
// leaves both parts empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFileNameTest,
    ::testing::Values(SplitCase{"D:\\fw\\cam_v2.img", "cam_v2", "img"},
                      SplitCase{"D:\\fw.dir\\cam", "cam", ""}, SplitCase{"a.b.c", "a.b", "c"},
                      SplitCase{"D:\\fw\\", "", ""},
                      SplitCase{"/home/u/959C39_x.img", "959C39_x", "img"},
                      // 0xB1 0x5C is one GBK character whose second byte is a backslash.
                      SplitCase{"D:\\\xB1\x5C"
                                "a.cfg",
                                "\xB1\x5C"
                                "a",
                                "cfg"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DeviceInfo, TextsStopAtNulOrSlotEnd) {
    DeviceInfo info;
    EXPECT_TRUE(info.setRawText(DeviceInfo::kIp, "192.168.1.88"));
    EXPECT_EQ(info.ip(), "192.168.1.88");
    // A slot without NUL is taken whole.
    std::fill_n(info.bytes().begin() + 108, 16, 'x');
    EXPECT_EQ(info.ip(), std::string(16, 'x'));
}

TEST(DeviceInfo, SettersNeverPassTheirField) {
    DeviceInfo info;
    info.bytes()[124] = 'K';  // first byte of cloudId, right after ip
    // 16 characters plus the NUL need 17 bytes and are refused. 15 characters fit, and byte 124 is
    // left untouched either way.
    EXPECT_FALSE(info.setRawText(DeviceInfo::kIp, "1234567890123456"));
    EXPECT_TRUE(info.setRawText(DeviceInfo::kIp, "123456789012345"));
    EXPECT_EQ(info.bytes()[124], 'K');
}

TEST(DeviceInfo, KeepsBytesAfterTheNewNul) {
    DeviceInfo info;
    info.setRawText(DeviceInfo::kSerial, "SN000123");
    info.setRawText(DeviceInfo::kSerial, "AB");
    EXPECT_EQ(info.serial(), "AB");
    // Writing "AB" sets bytes 0 to 2 of the slot at 196 to A, B and NUL; byte 3 keeps the second
    // '0' from SN000123.
    EXPECT_EQ(info.bytes()[196 + 3], '0');
}

TEST(DeviceInfo, ConvertsGbkToUtf8AtTheEdge) {
    DeviceInfo info;
    info.setText(DeviceInfo::kModel, "摄像机");
    // rawText gives the GBK bytes stored in the record, while model() converts them back to UTF-8.
    EXPECT_EQ(info.rawText(DeviceInfo::kModel), "\xC9\xE3\xCF\xF1\xBB\xFA");
    EXPECT_EQ(info.model(), "摄像机");
}

TEST(DeviceInfo, IntegersAreLittleEndian) {
    DeviceInfo info;
    info.setPort(9060);
    // 9060 is 0x2364, stored low byte 0x64 first.
    EXPECT_EQ(info.bytes()[0], 0x64);
    EXPECT_EQ(info.bytes()[1], 0x23);
    EXPECT_EQ(info.servicePortShown(), 9060);
    // Once an alternative service port is set, servicePortShown reports it instead of the port.
    info.setAltServicePort(80);
    EXPECT_EQ(info.servicePortShown(), 80);
}
