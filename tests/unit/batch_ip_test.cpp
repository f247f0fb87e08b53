/*
 * Tests the batch IP preview and apply routines and the single-device IP confirmation, using fakes
 * that write each probe, prompt, clear and send into a shared EventLog. Each test builds
 * DeviceRows from makeRecord. It then fills the preview column, either through previewIpAddresses
 * or directly with setPreview. Next it runs applyIpAddresses or confirmSingleIpChange against
 * ScriptedProbe, ScriptedPrompter and RecordingSender. Finally it checks previews, status texts,
 * kinds, counts and the exact order of logged events. Stop tokens are tripped from inside a fake,
 * so cancellation lands in the middle of a run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/netconfig/batch_ip.h"
#include "core/netconfig/single_device.h"
#include "net_config_fakes.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

void addDevices(DeviceRows& rows, int count) {
    for (int i = 0; i < count; ++i)
        rows.addDevice(makeRecord("10.0.0." + std::to_string(10 + i),
                                  "00:12:31:00:00:0" + std::to_string(i + 1)));
}

// Byte ranges of the four set-IP fields: gateway, netmask, dhcp, ip.
bool inSetIpField(std::size_t offset) {
    // Both ranges are half-open, so offsets 16 to 83 and 108 to 123 count as set-IP bytes. The
    // byte comparison further down skips exactly these.
    return (offset >= 16 && offset < 84) || (offset >= 108 && offset < 124);
}

}  // namespace

// One table row for three devices. skipUsed makes the walk probe each candidate and pass over any
// address in inUse. sameIp gives every row one address. expected holds the preview text per row.
struct PreviewCase {
    const char* name;
    const char* start;
    bool skipUsed;
    bool sameIp;
    std::set<std::string> inUse;
    std::vector<std::string> expected;
    // Makes gtest print only the case name when a parameter is shown.
    friend void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }
};

class IpPreview : public ::testing::TestWithParam<PreviewCase> {};

// No mask is set here, so the walk is bounded only by the top of the 32-bit address space.
TEST_P(IpPreview, WritesAddressesIntoThePreviewColumn) {
    const PreviewCase& c = GetParam();
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 3);
    ScriptedProbe probe(log, c.inUse);
    // The braced options are start address, skipUsed and sameIp, in that order.
    ASSERT_TRUE(previewIpAddresses(rows, probe, {ip(c.start), c.skipUsed, c.sameIp}));
    EXPECT_EQ(rows.previews(), c.expected);
    // Without skipping, no address is probed, so the log holds nothing but the single "clear"
    // entry.
    if (!c.skipUsed) {
        EXPECT_EQ(log, EventLog{"clear"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IpPreview,
    ::testing::Values(
        PreviewCase{"RollsOverIntoTheNextOctet",
                    "192.168.1.254",
                    true,
                    false,
                    {},
                    {"192.168.1.254", "192.168.1.255", "192.168.2.0"}},
        PreviewCase{"SameAddressForAll",
                    "192.168.1.254",
                    true,
                    true,
                    {},
                    {"192.168.1.254", "192.168.1.254", "192.168.1.254"}},
        PreviewCase{"SkipsAddressesInUse",
                    "192.168.1.30",
                    true,
                    false,
                    {"192.168.1.30", "192.168.1.31"},
                    {"192.168.1.32", "192.168.1.33", "192.168.1.34"}},
        PreviewCase{"KeepsAddressesInUseWhenNotSkipping",
                    "192.168.1.30",
                    false,
                    false,
                    {"192.168.1.30", "192.168.1.31"},
                    {"192.168.1.30", "192.168.1.31", "192.168.1.32"}},
        PreviewCase{"SameAddressIsTheFirstFreeOne",
                    "192.168.1.30",
                    true,
                    true,
                    {"192.168.1.30", "192.168.1.31"},
                    {"192.168.1.32", "192.168.1.32", "192.168.1.32"}},
        PreviewCase{"StopsAtTheLastAddress",
                    "255.255.255.254",
                    true,
                    false,
                    {},
                    {"255.255.255.254", "255.255.255.255", ""}},
        PreviewCase{
            "AcceptsZeroFirstOctet", "0.5.6.7", true, false, {}, {"0.5.6.7", "0.5.6.8", "0.5.6.9"}},
        PreviewCase{"AcceptsZeroLastOctet",
                    "10.0.0.0",
                    true,
                    false,
                    {},
                    {"10.0.0.0", "10.0.0.1", "10.0.0.2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the mask the devices will get, the walk ends before the subnet's broadcast address:
// rows it cannot fill get no address and "未设置", and no probe goes past the end. One row per
// entry of `preview`.
struct BoundedCase {
    const char* name;
    const char* start;
    // Copied into options.mask, this bounds the walk by the subnet of the start address.
    const char* mask;
    bool skipUsed;
    bool sameIp;
    std::set<std::string> inUse;
    // Its size also sets how many rows the test creates.
    std::vector<std::string> preview;
    // Expected status text per row: empty for a row that got an address, "未设置" for one the walk
    // could not fill.
    std::vector<std::string> status;
    friend void PrintTo(const BoundedCase& c, std::ostream* os) { *os << c.name; }
};

class BoundedIpPreview : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedIpPreview, EndsBeforeTheSubnetsBroadcastAddress) {
    const BoundedCase& c = GetParam();
    EventLog log;
    DeviceRows rows;
    // One device per expected preview entry, so a case can test more rows than there are free
    // addresses.
    addDevices(rows, static_cast<int>(c.preview.size()));
    ScriptedProbe probe(log, c.inUse);
    IpPreviewOptions options{ip(c.start), c.skipUsed, c.sameIp};
    // The mask is set after brace initialisation because the three-value braced form used here
    // leaves it out.
    options.mask = ip(c.mask);
    ASSERT_TRUE(previewIpAddresses(rows, probe, options));
    EXPECT_EQ(rows.previews(), c.preview);
    EXPECT_EQ(rows.statuses(), c.status);
    const std::uint32_t last = lastAssignableAddress(ip(c.start), ip(c.mask));
    // rfind with position 0 is a prefix test. It picks out probe entries only.
    for (const std::string& entry : log)
        if (entry.rfind("probe ", 0) == 0) {
            // substr(6) strips the six characters of "probe ", and ip turns the rest into a number
            // for the comparison.
            EXPECT_LE(ip(entry.substr(6)), last) << entry;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedIpPreview,
    ::testing::Values(BoundedCase{"Slash24From252",
                                  "192.168.1.252",
                                  "255.255.255.0",
                                  true,
                                  false,
                                  {},
                                  {"192.168.1.252", "192.168.1.253", "192.168.1.254", ""},
                                  {"", "", "", "未设置"}},
                      BoundedCase{"Slash30From254",
                                  "10.1.2.254",
                                  "255.255.255.252",
                                  true,
                                  false,
                                  {},
                                  {"10.1.2.254", "", ""},
                                  {"", "未设置", "未设置"}},
                      BoundedCase{"EveryCandidateAnswers",
                                  "10.1.2.253",
                                  "255.255.255.252",
                                  true,
                                  false,
                                  {"10.1.2.253", "10.1.2.254"},
                                  {"", "", ""},
                                  {"未设置", "未设置", "未设置"}},
                      BoundedCase{"SameAddressWhenNoneIsFree",
                                  "10.1.2.254",
                                  "255.255.255.0",
                                  true,
                                  true,
                                  {"10.1.2.254"},
                                  {"", "", ""},
                                  {"未设置", "未设置", "未设置"}},
                      BoundedCase{"SkipsIntoTheLastFreeAddress",
                                  "10.1.2.250",
                                  "255.255.255.0",
                                  true,
                                  false,
                                  {"10.1.2.250", "10.1.2.251", "10.1.2.252", "10.1.2.254"},
                                  {"10.1.2.253", "", ""},
                                  {"", "未设置", "未设置"}},
                      BoundedCase{"WithoutProbingToo",
                                  "172.16.255.253",
                                  "255.255.0.0",
                                  false,
                                  false,
                                  {},
                                  {"172.16.255.253", "172.16.255.254", ""},
                                  {"", "", "未设置"}},
                      BoundedCase{"Slash16AcrossAnOctet",
                                  "192.168.1.254",
                                  "255.255.0.0",
                                  true,
                                  false,
                                  {},
                                  {"192.168.1.254", "192.168.1.255", "192.168.2.0"},
                                  {"", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// A start address no device may hold in its subnet is refused: nothing is probed or previewed.
TEST(BoundedIpPreview, RefusesStartsNoDeviceMayHold) {
    const std::pair<const char*, const char*> refused[] = {
        {"10.0.0.4", "255.255.255.254"},     // /31
        {"10.0.0.4", "255.255.255.255"},     // /32
        {"192.168.1.0", "255.255.255.0"},    // network address
        {"192.168.1.255", "255.255.255.0"},  // broadcast address
        {"10.1.2.255", "255.255.255.252"},   // broadcast address of a /30
        {"10.1.255.255", "255.255.0.0"},
    };
    // Each pair gets a fresh log, rows and probe, so one case cannot hide another's output.
    for (const auto& [start, mask] : refused) {
        EventLog log;
        DeviceRows rows;
        addDevices(rows, 2);
        ScriptedProbe probe(log, {});
        IpPreviewOptions options{ip(start), true, false};
        options.mask = ip(mask);
        // A refused start returns false and touches nothing. The log stays empty, without even the
        // "clear" entry a valid start logs first.
        EXPECT_FALSE(previewIpAddresses(rows, probe, options)) << start << "/" << mask;
        EXPECT_EQ(rows.previews(), (std::vector<std::string>{"", ""})) << start;
        EXPECT_EQ(log, EventLog{}) << start;
    }
}

// A stop that arrives while the walk is running must leave the remaining rows alone.
TEST(IpPreview, StopRequestEndsTheWalkBeforeTheNextRow) {
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 3);
    // Shared by the probe, which trips it, and by previewIpAddresses, which reads its token.
    std::stop_source stop;
    // The probe asks for the stop at its first answer, as a Cancel pressed meanwhile would.
    class StoppingProbe : public ScriptedProbe {
      public:
        StoppingProbe(EventLog& log, std::stop_source& stop)
            : ScriptedProbe(log, {}), m_stop(stop) {}
        // The stop is requested before delegating, so the probe is still logged and answered in
        // the normal way.
        bool inUse(std::uint32_t address) override {
            m_stop.request_stop();
            return ScriptedProbe::inUse(address);
        }

      private:
        std::stop_source& m_stop;
    } probe(log, stop);
    // The walk still returns true when stopped. The row whose probe raised the stop gets no
    // preview, and no second address is probed.
    ASSERT_TRUE(previewIpAddresses(rows, probe, {ip("10.0.0.50"), true, false}, stop.get_token()));
    EXPECT_EQ(rows.previews(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(log, (EventLog{"clear", "probe 10.0.0.50"}));
}

// Row 0 has a preview and row 1 has none. Row 1 must end as Skipped with "未设置" rather than being
// sent.
TEST(IpApply, RowWithoutAPreviewedAddressIsNotSent) {
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 2);
    rows.setPreview(0, UiText::verbatim("10.0.0.200"));
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    // The braced settings are mask, gateway and dhcp. The last argument is the adapter, which
    // reaches the sender (see sender.adapters below).
    applyIpAddresses(rows, probe, prompter, sender, {ip("255.255.255.0"), ip("10.0.0.1"), false},
                     "127.0.0.1");
    ASSERT_EQ(sender.records.size(), 1u);
    EXPECT_EQ(sender.records[0].ip(), "10.0.0.200");
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"成功", "未设置"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Skipped}));
}

TEST(IpPreview, RefusedStartLeavesColumnsBlankAndProbesNothing) {
    for (const char* start : {"0.0.0.0", "0.5.6.0", "255.255.255.255"}) {
        EventLog log;
        DeviceRows rows;
        addDevices(rows, 2);
        // Stale texts are planted so the test can show that a refused start still blanks both
        // columns.
        rows.setPreview(0, UiText::verbatim("stale"));
        rows.setStatus(1, RowStatus::failed(UiText::verbatim("stale")));
        ScriptedProbe probe(log, {});
        EXPECT_FALSE(previewIpAddresses(rows, probe, {ip(start), true, false})) << start;
        EXPECT_EQ(rows.previews(), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"", ""}));
        // Kinds return to None, not Skipped: the refused rows carry no status at all.
        EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::None, StatusKind::None}));
        EXPECT_TRUE(log.empty()) << start;
    }
}

TEST(IpApply, RequestDiffersFromTheRecordOnlyInTheFourFields) {
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 1);
    rows.setPreview(0, UiText::verbatim("192.168.7.30"));
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    // dhcp is true here, which must reach the record as dhcp() == 1.
    applyIpAddresses(rows, probe, prompter, sender, {ip("255.255.255.0"), ip("192.168.7.1"), true},
                     "127.0.0.1");

    ASSERT_EQ(sender.records.size(), 1u);
    const DeviceInfo& sent = sender.records[0];
    ASSERT_TRUE(rows.device(0));
    // Copied from the stored record so every byte outside the four fields can be compared with
    // what was sent.
    const DeviceInfo original = rows.device(0)->info;
    EXPECT_EQ(sent.ip(), "192.168.7.30");
    EXPECT_EQ(sent.netmask(), "255.255.255.0");
    EXPECT_EQ(sent.gateway(), "192.168.7.1");
    EXPECT_EQ(sent.dhcp(), 1);
    // Every byte outside the set-IP ranges must match the stored record, so apply edits the copy
    // in place rather than rebuilding it.
    for (std::size_t i = 0; i < kDeviceInfoSize; ++i)
        if (!inSetIpField(i)) {
            ASSERT_EQ(sent.bytes()[i], original.bytes()[i]) << "offset " << i;
        }
    // Bytes after a new text's NUL keep the old ones: "10.0.0.10" is shorter than the new ip.
    EXPECT_EQ(sent.bytes()[108 + 13], original.bytes()[108 + 13]);
    // The adapter argument given to applyIpAddresses must reach the sender unchanged.
    EXPECT_EQ(sender.adapters, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(sourceText(rows.status(0).text), "成功");
}

TEST(IpApply, UnchangedAddressIsNotProbedAndMissingRecordIsLeftAlone) {
    EventLog log;
    DeviceRows rows;
    rows.addDevice(makeRecord("10.0.0.10", "00:12:31:00:00:01"));
    // The false second argument adds a row without its record; rows.device returns nothing for it.
    rows.addDevice(makeRecord("10.0.0.11", "00:12:31:00:00:02"), false);
    rows.setPreview(0, UiText::verbatim("10.0.0.10"));
    rows.setPreview(1, UiText::verbatim("10.0.0.50"));
    // Both previews answer the probe. Row 0's preview equals its current address, so it is sent
    // with no probe or prompt. Row 1 is never probed because it has no record.
    ScriptedProbe probe(log, {"10.0.0.10", "10.0.0.50"});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    // Empty settings and an empty adapter are enough here, since only the order of events and the
    // counts are checked.
    const RowCounts counts = applyIpAddresses(rows, probe, prompter, sender, {}, "");
    EXPECT_EQ(log, (EventLog{"clear", "send 10.0.0.10"}));
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"成功", ""}));
    // The row without its record takes no part in the run: not counted, not sent.
    EXPECT_EQ(counts, (RowCounts{.succeeded = 1}));
    // Apply leaves the preview column as it was, including the preview of the row it skipped.
    EXPECT_EQ(rows.previews(), (std::vector<std::string>{"10.0.0.10", "10.0.0.50"}));
}

TEST(IpApply, LooksAheadOnlyAtAddressesNoSelectedDeviceHoldsNow) {
    // Three devices swap addresses in a ring: an earlier send of the run frees the address a
    // later row wants, so only a probe at that row's turn is right. The fourth moves to a new one.
    EventLog log;
    DeviceRows rows;
    for (const char* current : {"10.0.0.10", "10.0.0.11", "10.0.0.12", "10.0.0.20"})
        rows.addDevice(
            makeRecord(current, std::string("00:12:31:00:01:") + current[7] + current[8]));
    for (const auto& [row, next] : std::vector<std::pair<int, const char*>>{
             {0, "10.0.0.11"}, {1, "10.0.0.12"}, {2, "10.0.0.10"}, {3, "10.0.0.30"}})
        rows.setPreview(row, UiText::verbatim(next));
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    applyIpAddresses(rows, probe, prompter, sender, {}, "");
    EXPECT_EQ(probe.probedAhead, std::vector<std::string>{"10.0.0.30"});
    EXPECT_EQ(log, (EventLog{"clear", "probe 10.0.0.11", "send 10.0.0.11", "probe 10.0.0.12",
                             "send 10.0.0.12", "probe 10.0.0.10", "send 10.0.0.10",
                             "probe 10.0.0.30", "send 10.0.0.30"}));
}

struct ConflictCase {
    const char* name;
    // Each Answer pairs the yes or no reply with the remember box, as the case names below show.
    std::deque<ScriptedPrompter::Answer> answers;
    std::vector<std::string> statuses;
    // Expected count of "ask" entries in the log.
    int prompts;
    int sends;  // the rows that count as succeeded; the others count as skipped
    friend void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }
};

class IpApplyConflicts : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(IpApplyConflicts, PromptAndRememberedChoiceDecideEachRow) {
    const ConflictCase& c = GetParam();
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 3);
    for (int row = 0; row < 3; ++row)
        rows.setPreview(row, UiText::verbatim("10.0.1." + std::to_string(row + 1)));
    // All three previews answer the probe, so every row meets a conflict.
    ScriptedProbe probe(log, {"10.0.1.1", "10.0.1.2", "10.0.1.3"});
    ScriptedPrompter prompter(log, c.answers);
    RecordingSender sender(log);
    const RowCounts counts = applyIpAddresses(rows, probe, prompter, sender, {}, "");
    EXPECT_EQ(rows.statuses(), c.statuses);
    // Counts must split the three rows into sent (succeeded) and not sent (skipped), with nothing
    // failed.
    EXPECT_EQ(counts, (RowCounts{.succeeded = c.sends, .skipped = 3 - c.sends}));
    // The counts and the rows' kinds tell the same: a sent row succeeded, the others skipped.
    const auto kinds = rows.kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), StatusKind::Succeeded), c.sends);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), StatusKind::Skipped), 3 - c.sends);
    // Counts log entries that start with "ask", one per prompt shown.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.rfind("ask", 0) == 0; }),
              c.prompts);
    EXPECT_EQ(static_cast<int>(sender.records.size()), c.sends);
}

// AskedUntilRemembered goes row by row. Row 0 gets no, not remembered, so it is "未设置". Row 1 gets
// yes, not remembered, so it is sent with the conflict text. Row 2 gets no and ticks remember.
// That makes three prompts and one send. With a remembered answer at the first prompt, only one
// prompt is shown.
INSTANTIATE_TEST_SUITE_P(
    Table, IpApplyConflicts,
    ::testing::Values(
        ConflictCase{"NoRemembered", {{false, true}}, {"未设置", "未设置", "未设置"}, 1, 0},
        ConflictCase{"YesRemembered",
                     {{true, true}},
                     {"成功（但该IP已被占用）", "成功（但该IP已被占用）", "成功（但该IP已被占用）"},
                     1,
                     3},
        ConflictCase{"AskedUntilRemembered",
                     {{false, false}, {true, false}, {false, true}},
                     {"未设置", "成功（但该IP已被占用）", "未设置"},
                     3,
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IpApply, RememberedChoiceLastsOneRunAndOrderIsProbePromptSend) {
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 2);
    rows.setPreview(0, UiText::verbatim("10.0.1.1"));
    rows.setPreview(1, UiText::verbatim("10.0.1.2"));
    ScriptedProbe probe(log, {"10.0.1.1", "10.0.1.2"});
    // The first run uses two answers: yes unremembered for row 0, then a remembered no for row 1.
    // The third answer, a remembered yes, is left for the second run.
    ScriptedPrompter prompter(log, {{true, false}, {false, true}, {true, true}});
    RecordingSender sender(log);
    applyIpAddresses(rows, probe, prompter, sender, {}, "");
    EXPECT_EQ(log, (EventLog{"clear", "probe 10.0.1.1", "ask 10.0.0.10 -> 10.0.1.1",
                             "send 10.0.1.1", "probe 10.0.1.2", "ask 10.0.0.11 -> 10.0.1.2"}));
    log.clear();
    applyIpAddresses(rows, probe, prompter, sender, {}, "");  // a new run asks again
    // In the second run, row 0 is asked again, so the no remembered in the first run did not carry
    // over. Its remembered yes then lets row 1 be sent unasked.
    EXPECT_EQ(log, (EventLog{"clear", "probe 10.0.1.1", "ask 10.0.0.10 -> 10.0.1.1",
                             "send 10.0.1.1", "probe 10.0.1.2", "send 10.0.1.2"}));
}

TEST(SingleIp, RefusesBadAddressesAndWrongRowCounts) {
    EventLog log;
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    DeviceRows one;
    addDevices(one, 1);
    // These three addresses are the same starts the preview refuses. A single row is present, so
    // only the address can cause the refusal.
    for (const char* bad : {"0.0.0.0", "0.5.6.0", "255.255.255.255"})
        EXPECT_EQ(confirmSingleIpChange(one, probe, prompter, sender, ip(bad), {}, ""),
                  SingleIpResult::BadAddress);
    DeviceRows two;
    addDevices(two, 2);
    // A valid address with two rows is refused because the single-device change needs exactly one
    // row.
    EXPECT_EQ(confirmSingleIpChange(two, probe, prompter, sender, ip("10.0.0.30"), {}, ""),
              SingleIpResult::NotOneRow);
    // Neither refusal probes, prompts, sends or logs a "clear", and the preview is left unset.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sourceText(one.preview(0)), "");
}

TEST(SingleIp, ConflictAnswersAndUnchangedAddress) {
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 1);  // at 10.0.0.10
    ScriptedProbe probe(log, {"10.0.0.10", "10.0.0.30"});
    ScriptedPrompter prompter(log, {{false, true}, {true, false}});
    RecordingSender sender(log);
    const NetworkSettings settings{ip("255.255.255.0"), ip("10.0.0.1"), false};

    EXPECT_EQ(confirmSingleIpChange(rows, probe, prompter, sender, ip("10.0.0.30"), settings, ""),
              SingleIpResult::Declined);
    EXPECT_EQ(rows.status(0), RowStatus::skipped(kStatusNotSet));
    EXPECT_EQ(sourceText(rows.preview(0)), "10.0.0.30");
    // The remember box ticked at the "否" above changes nothing: the next try asks again.
    EXPECT_EQ(confirmSingleIpChange(rows, probe, prompter, sender, ip("10.0.0.30"), settings, ""),
              SingleIpResult::Sent);
    EXPECT_EQ(rows.status(0), RowStatus::succeeded(kStatusSuccessDespiteConflict));
    EXPECT_EQ(sourceText(rows.status(0).text), "成功（但该IP已被占用）");
    // The device's current address skips the probe and the prompt even though it answers. That is
    // why only "clear" and "send" are logged for this call.
    EXPECT_EQ(confirmSingleIpChange(rows, probe, prompter, sender, ip("10.0.0.10"), settings, ""),
              SingleIpResult::Sent);
    EXPECT_EQ(sourceText(rows.status(0).text), "成功");
    // Each call starts with its own "clear" entry, so the log shows three separate runs.
    EXPECT_EQ(log, (EventLog{"clear", "probe 10.0.0.30", "ask 10.0.0.10 -> 10.0.0.30", "clear",
                             "probe 10.0.0.30", "ask 10.0.0.10 -> 10.0.0.30", "send 10.0.0.30",
                             "clear", "send 10.0.0.10"}));
}

// A stop raised while the first row is being sent lets that row finish, but no later row starts.
TEST(IpApply, StopEndsTheRunBeforeTheNextRow) {
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 3);
    for (int row = 0; row < 3; ++row)
        rows.setPreview(row, UiText::verbatim("10.0.1." + std::to_string(row + 1)));
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    std::stop_source stop;
    // The sender stands for the network: the stop arrives while the first row is being sent.
    class StoppingSender : public RecordingSender {
      public:
        StoppingSender(EventLog& log, std::stop_source& stop)
            : RecordingSender(log), m_stop(stop) {}
        // The stop is requested before delegating, so the first record is still recorded and
        // answered.
        SetNetworkAnswer setNetwork(const std::string& adapter, const DeviceInfo& record) override {
            m_stop.request_stop();
            return RecordingSender::setNetwork(adapter, record);
        }

      private:
        std::stop_source& m_stop;
    } sender(log, stop);
    applyIpAddresses(rows, probe, prompter, sender, {}, "", stop.get_token());
    EXPECT_EQ(sender.records.size(), 1u);
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"成功", "", ""}));
    // The untouched rows keep kind None, not Skipped: the stop does not mark them.
    EXPECT_EQ(rows.kinds(),
              (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::None, StatusKind::None}));
}

// A row reads "成功" only when its device acknowledged the set-network request; the batch apply
// and the single-device dialog read the answer the same way.
struct AnswerCase {
    const char* name;
    // The answer the sender gives for the first device.
    SetNetworkAnswer answer;
    StatusKind kind;
    const char* text;
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class SetNetworkAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SetNetworkAnswers, BatchRowFollowsTheDevicesAnswer) {
    const AnswerCase& c = GetParam();
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 2);
    rows.setPreview(0, UiText::verbatim("10.0.1.1"));
    rows.setPreview(1, UiText::verbatim("10.0.1.2"));
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    // The sender hands out these answers in order. Row 1 always gets Acknowledged, so it serves as
    // a control that must succeed whatever row 0 got.
    sender.answers = {c.answer, SetNetworkAnswer::Acknowledged};
    const RowCounts counts = applyIpAddresses(rows, probe, prompter, sender, {}, "");
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{c.kind, StatusKind::Succeeded}));
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{c.text, "成功"}));
    // succeeded is 2 only when row 0 was acknowledged. Otherwise row 0 counts as failed and row 1
    // alone succeeded.
    EXPECT_EQ(counts.succeeded, c.kind == StatusKind::Succeeded ? 2 : 1);
    EXPECT_EQ(counts.failed, c.kind == StatusKind::Failed ? 1 : 0);
}

TEST_P(SetNetworkAnswers, SingleDeviceRowFollowsTheDevicesAnswer) {
    const AnswerCase& c = GetParam();
    EventLog log;
    DeviceRows rows;
    addDevices(rows, 1);
    ScriptedProbe probe(log, {});
    ScriptedPrompter prompter(log);
    RecordingSender sender(log);
    sender.answers = {c.answer};
    // The single-device change returns Sent even after Refused or NoAnswer, because the request
    // went out. The device's answer shows only in the row's kind and text.
    EXPECT_EQ(confirmSingleIpChange(rows, probe, prompter, sender, ip("10.0.0.30"), {}, ""),
              SingleIpResult::Sent);
    EXPECT_EQ(rows.kinds(), std::vector<StatusKind>{c.kind});
    EXPECT_EQ(rows.statuses(), std::vector<std::string>{c.text});
}

// A refusal and a silence both count as Failed, but they keep different texts.
INSTANTIATE_TEST_SUITE_P(Table, SetNetworkAnswers,
                         ::testing::Values(AnswerCase{"Acknowledged",
                                                      SetNetworkAnswer::Acknowledged,
                                                      StatusKind::Succeeded, "成功"},
                                           AnswerCase{"Refused", SetNetworkAnswer::Refused,
                                                      StatusKind::Failed, "失败，设备拒绝"},
                                           AnswerCase{"NoAnswer", SetNetworkAnswer::NoAnswer,
                                                      StatusKind::Failed, "已发送，设备无应答"}),
                         [](const auto& info) { return std::string(info.param.name); });
