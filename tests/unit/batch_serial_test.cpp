/*
 * Tests serial-number preview and apply, in batch and single-device form. splitSerialStart breaks
 * a start text into prefix, number and digit width. previewSerialNumbers writes prefix plus
 * counting numbers, padded to that width, into each row, and refuses texts that would not fit the
 * serial field. applySerialNumbers and confirmSingleSerialChange then send records that differ
 * from the stored ones only in the serial bytes, and mark rows as sent but unconfirmed. The fakes
 * log commands and collect the messages shown to the user.
 */
#include <gtest/gtest.h>

#include "core/confirm/confirm_rows.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/single_device.h"
#include "net_config_fakes.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

DeviceRows threeDevices() {
    DeviceRows rows;
    for (int i = 0; i < 3; ++i)
        rows.addDevice(makeRecord("10.0.0." + std::to_string(10 + i),
                                  "00:12:31:00:00:0" + std::to_string(i + 1)));
    return rows;
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

struct SerialCase {
    const char* start;
    SerialStart split;
    // Expected preview text for each of the three rows.
    std::vector<std::string> preview;
    friend void PrintTo(const SerialCase& c, std::ostream* os) { *os << '"' << c.start << '"'; }
};

class SerialPreview : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialPreview, SplitsTheStartAndNumbersTheRows) {
    const SerialCase& c = GetParam();
    EXPECT_EQ(splitSerialStart(c.start), c.split);
    EventLog log;
    DeviceRows rows = threeDevices();
    ScriptedPrompter prompter(log);
    // The serial preview takes no probe. The prompter is there only for messages, and the empty
    // log shows that none was needed.
    ASSERT_TRUE(previewSerialNumbers(rows, prompter, c.start));
    EXPECT_EQ(rows.previews(), c.preview);
    EXPECT_TRUE(log.empty());
}

// The fields are prefix, number and digit width. "AB99" has width 2, yet 100 and 101 are written
// in full rather than cut. "CAM-A" has no trailing digits, so it reads as number 1 with width 0.
// "SN99999999999" has 11 digits and is clamped to 2147483647, padded back to 11, so the rows after
// it would pass the limit and stay empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SerialPreview,
    ::testing::Values(
        SerialCase{"0042", {"", 42, 4}, {"0042", "0043", "0044"}},
        SerialCase{"SN0098", {"SN", 98, 4}, {"SN0098", "SN0099", "SN0100"}},
        SerialCase{"AB99", {"AB", 99, 2}, {"AB99", "AB100", "AB101"}},
        SerialCase{"CAM-A", {"CAM-A", 1, 0}, {"CAM-A1", "CAM-A2", "CAM-A3"}},
        SerialCase{"X0", {"X", 0, 1}, {"X0", "X1", "X2"}},
        SerialCase{"摄像机7", {"摄像机", 7, 1}, {"摄像机7", "摄像机8", "摄像机9"}},
        SerialCase{"2147483645", {"", 2147483645, 10}, {"2147483645", "2147483646", "2147483647"}},
        // Rows whose number would pass 2147483647 get no preview.
        SerialCase{"2147483646", {"", 2147483646, 10}, {"2147483646", "2147483647", ""}},
        // A larger digit run reads as 2147483647, its width kept.
        SerialCase{"SN99999999999", {"SN", 2147483647, 11}, {"SN02147483647", "", ""}},
        SerialCase{
            "99999999999999999999999", {"", 2147483647, 23}, {"00000000000002147483647", "", ""}}));

TEST(SerialPreview, LongZeroPaddedStartsKeepEveryDigitAndStayDistinct) {
    // 40 digits fit the 64-byte serial field; so does a prefix with 59 digits.
    for (const std::string& start : {repeat("0", 39) + "7", "SN" + repeat("0", 58) + "7"}) {
        EventLog log;
        DeviceRows rows = threeDevices();
        ScriptedPrompter prompter(log);
        ASSERT_TRUE(previewSerialNumbers(rows, prompter, start)) << start;
        // The stem is everything but the final 7. Counting 7, 8, 9 never carries, so each preview
        // must keep all leading zeros.
        const auto stem = start.substr(0, start.size() - 1);
        EXPECT_EQ(rows.previews(), (std::vector<std::string>{stem + "7", stem + "8", stem + "9"}));
    }
}

// An empty start numbers the devices from 001: no device is given an empty serial.
TEST(SerialPreview, EmptyStartNumbersFromOne) {
    EXPECT_EQ(splitSerialStart(""), (SerialStart{"", 1, 3}));
    EventLog log;
    DeviceRows rows = threeDevices();
    rows.setPreview(0, UiText::verbatim("stale"));
    ScriptedPrompter prompter(log);
    // The stale preview is replaced. prompter.messages stays empty, so no warning is shown for an
    // empty start.
    EXPECT_TRUE(previewSerialNumbers(rows, prompter, ""));
    EXPECT_EQ(rows.previews(), (std::vector<std::string>{"001", "002", "003"}));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST(SerialPreview, RefusesTextsPastTheField) {
    const std::string sixtyOne = repeat("X", 61);
    // 31 Chinese characters are 62 GBK bytes: one digit fits, two do not.
    const std::string chinese = repeat("号", 31);
    // At most 63 bytes fit. Sixty-one X plus "98" reaches "100" at 64 bytes. Thirty-one Chinese
    // characters plus "8" reaches "10" at 64 bytes. Sixty-four zeros plus "1" is already 65.
    for (const std::string& start : {sixtyOne + "98", chinese + "8", repeat("0", 64) + "1"}) {
        EventLog log;
        DeviceRows rows = threeDevices();
        rows.setPreview(0, UiText::verbatim("stale"));
        ScriptedPrompter prompter(log);
        EXPECT_FALSE(previewSerialNumbers(rows, prompter, start)) << start;
        // A refused start also blanks the stale preview and shows exactly one message.
        EXPECT_EQ(rows.previews(), (std::vector<std::string>{"", "", ""})) << start;
        EXPECT_EQ(prompter.messages.size(), 1u) << start;
    }
    EventLog log;
    DeviceRows rows = threeDevices();
    ScriptedPrompter prompter(log);
    // Sixty-one X plus 97, 98 and 99 stays at 63 bytes, so the whole run fits.
    EXPECT_TRUE(previewSerialNumbers(rows, prompter, sixtyOne + "97"));  // ..97 ..98 ..99 fit
}

TEST(SerialApply, SendsOnlyTheSerialFieldAndSkipsRowsWithoutRecord) {
    EventLog log;
    DeviceRows rows;
    rows.addDevice(makeRecord("10.0.0.10", "00:12:31:00:00:01", "OLD-SERIAL-0001"));
    // Added without its record, so this row must be neither sent nor counted.
    rows.addDevice(makeRecord("10.0.0.11", "00:12:31:00:00:02"), false);
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    ASSERT_TRUE(previewSerialNumbers(rows, prompter, "SN7"));
    // The result is empty only when the run is refused; here it holds the counts.
    const auto counts = applySerialNumbers(rows, prompter, sender, "127.0.0.1");
    ASSERT_TRUE(counts);
    // A row without its record takes no part in the run: it is neither sent nor counted.
    EXPECT_EQ(*counts, (RowCounts{.succeeded = 1}));

    ASSERT_EQ(sender.records.size(), 1u);
    ASSERT_TRUE(rows.device(0));
    const DeviceInfo original = rows.device(0)->info;
    const DeviceInfo& sent = sender.records[0];
    EXPECT_EQ(sent.serial(), "SN7");
    for (std::size_t i = 0; i < kDeviceInfoSize; ++i)
        if (i < 196 || i >= 196 + 4) {
            ASSERT_EQ(sent.bytes()[i], original.bytes()[i]) << i;
        }
    // The last logged event must be the command entry carrying the new serial text.
    EXPECT_EQ(log.back(), "command 16400 SN7");
    // Serial apply reads no answer from the device, so a sent row is Unverified rather than
    // Succeeded.
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"已发送（未确认）", ""}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Unverified, StatusKind::None}));
}

TEST(SerialApply, RowsWithoutAPreviewTextAreNotSent) {
    EventLog log;
    DeviceRows rows = threeDevices();
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    // The third row's number would pass 2147483647, so its preview is empty and it is skipped at
    // apply.
    ASSERT_TRUE(previewSerialNumbers(rows, prompter, "X2147483646"));
    ASSERT_TRUE(applySerialNumbers(rows, prompter, sender, ""));
    ASSERT_EQ(sender.records.size(), 2u);
    EXPECT_EQ(sender.records[1].serial(), "X2147483647");
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{"已发送（未确认）", "已发送（未确认）", "未设置"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Unverified, StatusKind::Unverified,
                                                     StatusKind::Skipped}));
}

TEST(SerialApply, StopEndsTheRunBeforeTheNextRow) {
    EventLog log;
    DeviceRows rows = threeDevices();
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    ASSERT_TRUE(previewSerialNumbers(rows, prompter, "SN1"));
    std::stop_source stop;
    // The stop is requested before the run, so no row is sent. The run still returns counts rather
    // than a refusal.
    stop.request_stop();
    ASSERT_TRUE(applySerialNumbers(rows, prompter, sender, "", stop.get_token()));
    EXPECT_TRUE(sender.records.empty());
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"", "", ""}));
}

TEST(SerialApply, TooLongPreviewTextSendsNothing) {
    EventLog log;
    DeviceRows rows = threeDevices();
    rows.setPreview(0, UiText::verbatim("A1"));
    // Row 2's 64-byte text is too long. The whole run is refused with one message, even though row
    // 0's "A1" would fit, and nothing is sent.
    rows.setPreview(2, UiText::verbatim(repeat("A", 64)));
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    EXPECT_FALSE(applySerialNumbers(rows, prompter, sender, ""));
    EXPECT_TRUE(sender.records.empty());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST(SingleSerial, SendsTextAsTypedRefusesEmptyOrTooLongAndFailsWithoutRecord) {
    EventLog log;
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    DeviceRows rows = threeDevices();
    rows.setStatus(0, RowStatus::failed(UiText::verbatim("old")));

    // Thirty-two Chinese characters are 64 bytes, one past the field. The row's existing status is
    // left alone.
    EXPECT_EQ(confirmSingleSerialChange(rows, prompter, sender, repeat("号", 32), ""),
              SingleSerialResult::TooLong);
    EXPECT_EQ(sourceText(rows.status(0).text), "old");
    EXPECT_TRUE(sender.records.empty());

    // An empty text would erase the serial number.
    EXPECT_EQ(confirmSingleSerialChange(rows, prompter, sender, "", ""), SingleSerialResult::Empty);
    EXPECT_EQ(prompter.messages.back(), kEmptySerialMessage);
    EXPECT_EQ(sourceText(rows.status(0).text), "old");
    EXPECT_TRUE(sender.records.empty());

    // The text is sent as typed, with no numbering added.
    EXPECT_EQ(confirmSingleSerialChange(rows, prompter, sender, "N", ""), SingleSerialResult::Sent);
    ASSERT_EQ(sender.records.size(), 1u);
    EXPECT_EQ(sender.records[0].serial(), "N");
    EXPECT_EQ(sender.records[0].bytes()[198], static_cast<std::uint8_t>('D'));  // old text kept
    EXPECT_EQ(rows.status(0), sentUnconfirmedStatus());

    DeviceRows lost;
    // The row has no record, so the change returns NoRecord and marks the row failed.
    lost.addDevice(makeRecord("10.0.0.10", "00:12:31:00:00:01"), false);
    EXPECT_EQ(confirmSingleSerialChange(lost, prompter, sender, "NEW", ""),
              SingleSerialResult::NoRecord);
    EXPECT_EQ(lost.status(0), RowStatus::failed(kStatusFailed));
}
