/*
 * Tests how discovery replies are decoded. A reply is accepted or refused by its size rule alone,
 * while the header's other fields hold arbitrary values. Random bytes are then fed through
 * decoding and every device-list column to check that nothing reads past the record. The first
 * test builds its datagrams through answer; the second fills a buffer at random.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/list_columns.h"
#include "core/search/search_loop.h"
#include "protocol/packet_header.h"

using namespace tandrel;

namespace {

// Builds a datagram of size bytes filled with fill. When there is room, a header carrying dataLen
// goes in its first 16 bytes. A size of zero still gets a one-byte buffer, so data() points
// somewhere.
std::vector<std::uint8_t> answer(std::uint32_t dataLen, std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 1), fill);
    if (size >= 16) {
        PacketHeader header;
        header.cmd = 0x7777;
        header.dataLen = dataLen;
        header.result = 9;
        header.encodeTo(bytes.data());
    }
    return bytes;
}

}  // namespace

TEST(DiscoveryDecode, SizeRuleDecidesAlone) {
    struct Case {
        std::uint32_t dataLen;
        std::size_t size;
        bool accepted;
    };
    // Only a size of 16 plus dataLen is accepted, e.g. 472 with 488. The cases 489 or 487 with
    // 472, and 15 bytes with no header, are refused. Since 473 with 489 also fails, the cases put
    // the limit at 472 data bytes.
    const Case cases[] = {{472, 488, true},  {400, 416, true},       {0, 16, true},
                          {473, 489, false}, {472, 489, false},      {472, 487, false},
                          {0, 15, false},    {0xFFFFFFF0u, 0, false}};
    for (const Case& c : cases) {
        const auto bytes = answer(c.dataLen, c.size, 0xEE);
        const auto record = acceptDiscoveryReply(bytes.data(), static_cast<long>(c.size));
        EXPECT_EQ(record.has_value(), c.accepted) << c.dataLen << "/" << c.size;
        if (!record) continue;
        // The record keeps the first dataLen data bytes and is zero past them.
        for (std::size_t i = 0; i < kDeviceInfoSize; ++i)
            ASSERT_EQ(record->bytes()[i], i < c.dataLen ? 0xEE : 0) << i;
    }
}

// Random datagrams and records: decoding and every column text must stay inside the record
// whatever the bytes (texts without NUL, invalid GBK, huge lengths). Run under ASan to catch
// an overrun.
TEST(DiscoveryDecode, RandomBytesNeverBreakDecodingOrColumns) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = random() % 600;
        std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 16));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        // On even rounds the length field is made to match the size, so these replies must be
        // accepted whenever they fit the record.
        if (size >= 16 && round % 2 == 0)
            writeLe32(bytes.data() + 8, static_cast<std::uint32_t>(size - 16));
        const auto record = acceptDiscoveryReply(bytes.data(), static_cast<long>(size));
        if (size >= 16 && round % 2 == 0 && size - 16 <= kDeviceInfoSize) {
            ASSERT_TRUE(record);
        }
        if (!record) continue;
        const FoundDevice found = makeFoundDevice(*record, Adapter{});
        const ListRow row{round, &found};
        for (const ListColumn& column : deviceListColumns(false))
            EXPECT_LE(cellText(column, row, sourceText).size(), 4 * 212u);
        EXPECT_LE(record->rawText(DeviceInfo::kMac).size(), DeviceInfo::kMac.width);
        EXPECT_LE(record->rawText(DeviceInfo::kVersionDate).size(), DeviceInfo::kVersionDate.width);
    }
}
