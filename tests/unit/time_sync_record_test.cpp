/*
 * Checks makeTimeSyncRecord, which copies a DeviceInfo and writes six local-time fields into the
 * copy, and localTimeFields for times that cannot be converted. SetUp forces TZ to UTC so that
 * local time equals UTC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "core/maintenance/one_shot_commands.h"

using namespace tandrel;

namespace {

class TimeSyncRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

TEST_F(TimeSyncRecord, WritesLocalTimeOverTheVersionFieldOnly) {
    DeviceInfo device;
    // Each byte holds its index mod 256, so any byte moved or overwritten shows up.
    for (std::size_t i = 0; i < device.bytes().size(); ++i)
        device.bytes()[i] = static_cast<std::uint8_t>(i);
    // 2024-06-11 09:08:07 UTC
    const DeviceInfo record = makeTimeSyncRecord(device, 1718096887);
    const std::int32_t expected[] = {2024, 6, 11, 9, 8, 7};
    // Six 4-byte integers from offset 148, year through second, cover bytes 148 to 171; every
    // other byte must match the source.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(record.readInt(148 + 4 * i), expected[i]);
    for (std::size_t i = 0; i < device.bytes().size(); ++i) {
        if (i >= 148 && i < 172) continue;
        ASSERT_EQ(record.bytes()[i], device.bytes()[i]) << i;
    }
}

TEST_F(TimeSyncRecord, UnknownTimeSendsZeroDateAndMinusOneClock) {
    const auto fields = localTimeFields(std::numeric_limits<std::time_t>::max());
    EXPECT_EQ(fields, (std::array<std::int32_t, 6>{0, 0, 0, -1, -1, -1}));
    EXPECT_EQ(localTimeFields(static_cast<std::time_t>(-1)), fields);
}

}  // namespace
