/*
 * Tests confirmation of sent changes by searching the network again. `confirmationStatus` decides
 * one row from the records a search found. `confirmBySearch` repeats searches on a fake clock
 * until every row is decided or its bound passes, and a stop request keeps the statuses that rows
 * not yet heard already had. `SentRecords` passes each send on and later ties it to a row by MAC.
 * `markUnconfirmed` relabels only rows the run left unverified.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/confirm/confirm_rows.h"
#include "core/confirm/confirm_search.h"
#include "core/confirm/confirm_texts.h"
#include "core/confirm/sent_records.h"
#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "net_config_fakes.h"
#include "protocol/codes.h"

using namespace tandrel;
using namespace tandrel::test;
using namespace std::chrono_literals;

namespace {

// MAC shared by `kBefore` and `kSentIp`, so a search finding either one is heard as the same
// device.
constexpr const char* kMac = "00:12:31:00:00:01";

// A device record with a default serial and MAC; only the address has to be given.
DeviceInfo camera(const std::string& ipText, const std::string& serial = "OLD-SERIAL-0001",
                  const std::string& mac = kMac) {
    return makeRecord(ipText, mac, serial);
}

// Copies `record` and sets the network fields, with DHCP stored as 1 or 0.
DeviceInfo withNetwork(DeviceInfo record, const std::string& ipText, const std::string& mask,
                       const std::string& gateway, bool dhcp) {
    record.setText(DeviceInfo::kIp, ipText);
    record.setText(DeviceInfo::kNetmask, mask);
    record.setText(DeviceInfo::kGateway, gateway);
    record.setDhcp(dhcp ? 1 : 0);
    return record;
}

// `kBefore` is the device before a change. `kOther` is a second device with its own MAC. `kSentIp`
// is `kBefore` with the new static network that was sent.
const DeviceInfo kBefore = camera("192.168.1.64");
const DeviceInfo kOther = camera("192.168.1.65", "B", "00:12:31:00:00:02");
const DeviceInfo kSentIp = withNetwork(kBefore, "10.0.0.20", "255.0.0.0", "10.0.0.254", false);

}  // namespace

// One `confirmationStatus` case. `bound` is the seconds quoted when an expected answer never came.
struct StatusCase {
    const char* name;
    Expectation expected;
    std::vector<DeviceInfo> found;
    std::optional<int> bound;
    StatusKind kind;
    std::string text;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

class ConfirmationStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ConfirmationStatus, FollowsWhatTheSearchFound) {
    const StatusCase& c = GetParam();
    const RowStatus status = confirmationStatus(c.expected, c.found, c.bound);
    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(sourceText(status.text), c.text);
}

// The status text names the first field that did not take its sent value, or reports no answer
// when no record carries the row's MAC.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfirmationStatus,
    ::testing::Values(
        StatusCase{"NewAddressShown",
                   expectNetwork(kBefore, kSentIp),
                   {kSentIp},
                   {},
                   StatusKind::Succeeded,
                   "成功，已确认"},
        // The acknowledgement said yes, the device still shows its old address.
        StatusCase{"OldAddressKept",
                   expectNetwork(kBefore, kSentIp),
                   {kBefore},
                   {},
                   StatusKind::Failed,
                   "未确认：IP仍为 192.168.1.64"},
        StatusCase{"ThirdAddress",
                   expectNetwork(kBefore, kSentIp),
                   {camera("172.16.0.9")},
                   {},
                   StatusKind::Failed,
                   "未确认：IP为 172.16.0.9"},
        StatusCase{"MaskNotTaken",
                   expectNetwork(kBefore, kSentIp),
                   {withNetwork(kBefore, "10.0.0.20", "255.255.255.0", "10.0.0.254", false)},
                   {},
                   StatusKind::Failed,
                   "未确认：子网掩码为 255.255.255.0"},
        StatusCase{"SameGatewayAsBefore",
                   expectNetwork(kBefore, kSentIp),
                   {withNetwork(kBefore, "10.0.0.20", "255.0.0.0", "10.0.0.254", false)},
                   {},
                   StatusKind::Succeeded,
                   "成功，已确认"},
        // With DHCP the device picks its own address: only the flag and settings count.
        StatusCase{"DhcpAnyAddress",
                   expectNetwork(kBefore, withNetwork(kBefore, "10.0.0.20", "255.0.0.0",
                                                      "10.0.0.254", true)),
                   {withNetwork(kBefore, "10.9.9.9", "255.0.0.0", "10.0.0.254", true)},
                   {},
                   StatusKind::Succeeded,
                   "成功，已确认"},
        StatusCase{"DhcpStillOff",
                   expectNetwork(kBefore, withNetwork(kBefore, "10.0.0.20", "255.0.0.0",
                                                      "10.0.0.254", true)),
                   {withNetwork(kBefore, "10.0.0.20", "255.0.0.0", "10.0.0.254", false)},
                   {},
                   StatusKind::Failed,
                   "未确认：DHCP仍为 关闭"},
        StatusCase{"NoAnswer",
                   expectNetwork(kBefore, kSentIp),
                   {camera("10.0.0.20", "X", "00:12:31:00:00:02")},
                   {},
                   StatusKind::Failed,
                   "未确认：设备无应答"},
        // Devices spell their MAC in either case and with '-' as well.
        StatusCase{"MacSpelling",
                   expectSerial(kBefore, "SN0001"),
                   {camera("192.168.1.64", "SN0001", "00-12-31-00-00-01")},
                   {},
                   StatusKind::Succeeded,
                   "成功，已确认"},
        StatusCase{"SerialKept",
                   expectSerial(kBefore, "SN0001"),
                   {kBefore},
                   {},
                   StatusKind::Failed,
                   "未确认：SN号仍为 OLD-SERIAL-0001"},
        // Two records with the MAC: the one that shows the values confirms the row.
        StatusCase{"SecondRecordMatches",
                   expectSerial(kBefore, "SN0001"),
                   {kBefore, camera("192.168.1.65", "SN0001")},
                   {},
                   StatusKind::Succeeded,
                   "成功，已确认"},
        StatusCase{"AnsweredAgain",
                   expectAnswer(kBefore),
                   {camera("192.168.1.1")},
                   60,
                   StatusKind::Succeeded,
                   "成功，已确认"},
        StatusCase{"SilentPastBound",
                   expectAnswer(kBefore),
                   {},
                   60,
                   StatusKind::Failed,
                   "未确认：设备在 60 秒内无应答"}),
    [](const auto& info) { return std::string(info.param.name); });

// A search that returns the next of its scripted results (the last one again once used up)
// and moves the fake clock on by a search's length.
class ScriptedSearch {
  public:
    explicit ScriptedSearch(std::vector<std::vector<DeviceInfo>> results)
        : m_results(std::move(results)) {}
    // Every call moves the shared clock forward 4 s before returning its result.
    ConfirmSearch function() {
        return [this] {
            s_clock += 4s;
            // The post-increment makes the first call use index 0, and `min` keeps repeating the
            // last result once the script is used up.
            const std::size_t index = std::min(m_calls++, m_results.size() - 1);
            return m_results[index];
        };
    }
    std::size_t calls() const { return m_calls; }

    static std::chrono::steady_clock::time_point now() { return s_clock; }
    // Shared by every `ScriptedSearch` and never reset, so the clock only moves forward across
    // tests.
    static inline std::chrono::steady_clock::time_point s_clock{};

  private:
    std::vector<std::vector<DeviceInfo>> m_results;
    std::size_t m_calls = 0;
};

// One `confirmBySearch` case: expectations per row, the script of search results, the bound, the
// expected number of searches and the final status texts.
struct SearchCase {
    const char* name;
    std::vector<Expectation> expected;
    std::vector<std::vector<DeviceInfo>> results;  // one per search
    std::chrono::milliseconds bound;
    std::size_t searches;
    std::vector<std::string> statuses;
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class ConfirmBySearch : public ::testing::TestWithParam<SearchCase> {};

// Every row starts in the sent-but-unconfirmed status, as a run leaves it before confirmation.
TEST_P(ConfirmBySearch, SearchesUntilAnsweredOrPastTheBound) {
    const SearchCase& c = GetParam();
    DeviceRows rows;
    std::vector<ConfirmRow> sent;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        rows.addDevice(kBefore);
        rows.setStatus(static_cast<int>(i), sentUnconfirmedStatus());
        sent.push_back({static_cast<int>(i), c.expected[i]});
    }
    ScriptedSearch search(c.results);
    // The bound goes in the options, and the stop token is left empty, so only answers or the
    // bound end searching.
    const RowCounts counts =
        confirmBySearch(rows, sent, search.function(), {c.bound}, {}, ScriptedSearch::now);
    EXPECT_EQ(search.calls(), c.searches);
    EXPECT_EQ(rows.statuses(), c.statuses);
    int confirmed = 0;
    // Each expected "成功，已确认" row counts as succeeded and every other row as failed.
    for (const auto& text : c.statuses) confirmed += text == "成功，已确认";
    EXPECT_EQ(counts.succeeded, confirmed);
    EXPECT_EQ(counts.failed, static_cast<int>(c.statuses.size()) - confirmed);
}

// Three searches of 4 s reach 12 s, past a 10 s bound, while two reach only 8 s. So
// "SilentPastBound" makes three searches, and "AnswersAgainLate" stays within 60 s at 12 s.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfirmBySearch,
    ::testing::Values(
        // Values are decided by one search.
        SearchCase{"ValuesOnce",
                   {expectSerial(kBefore, "SN0001")},
                   {{kBefore}, {camera("192.168.1.64", "SN0001")}},
                   60s,
                   1,
                   {"未确认：SN号仍为 OLD-SERIAL-0001"}},
        // A rebooting device silent for two searches answers at the third.
        SearchCase{"AnswersAgainLate",
                   {expectAnswer(kBefore)},
                   {{}, {}, {kBefore}},
                   60s,
                   3,
                   {"成功，已确认"}},
        // Silent past the bound: searching stops once the bound has passed.
        SearchCase{"SilentPastBound",
                   {expectAnswer(kBefore)},
                   {{}},
                   10s,
                   3,
                   {"未确认：设备在 10 秒内无应答"}},
        // A value row waits with a rebooting one and is decided by what any search showed.
        SearchCase{"MixedRows",
                   {expectSerial(kBefore, "SN0001"), expectAnswer(kOther)},
                   {{camera("192.168.1.64", "SN0001")}, {kOther}},
                   60s,
                   2,
                   {"成功，已确认", "成功，已确认"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ^C during the second search of a reboot: the row confirmed by the first search reads
// confirmed, the one not heard yet keeps the run's status rather than "no answer".
TEST(ConfirmBySearch, StopDuringTheSearchesKeepsTheRunsStatusForRowsNotHeard) {
    DeviceRows rows;
    rows.addDevice(kBefore);
    rows.addDevice(kOther);
    rows.setStatus(0, sentUnconfirmedStatus());
    rows.setStatus(1, sentUnconfirmedStatus());
    std::stop_source stop;
    ScriptedSearch scripted({{kBefore}, {}});
    const ConfirmSearch firstSearch = scripted.function();
    const ConfirmSearch search = [&] {
        if (scripted.calls() == 1) stop.request_stop();  // raised during the second search
        return firstSearch();
    };
    confirmBySearch(rows, {{0, expectAnswer(kBefore)}, {1, expectAnswer(kOther)}}, search, {},
                    stop.get_token(), ScriptedSearch::now);
    EXPECT_EQ(scripted.calls(), 2u);
    // Row 1 was never heard and keeps the sent-but-unconfirmed text instead of a no-answer
    // failure.
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"成功，已确认", "已发送（未确认）"}));
}

// With stop already raised, no search runs and even a plain success status stays as the run wrote
// it.
TEST(ConfirmBySearch, StopBeforeTheFirstSearchKeepsTheRunsStatuses) {
    DeviceRows rows;
    rows.addDevice(kBefore);
    rows.setStatus(0, RowStatus::succeeded(kStatusSuccess));
    std::stop_source stop;
    stop.request_stop();
    ScriptedSearch search(std::vector<std::vector<DeviceInfo>>(1));
    confirmBySearch(rows, {{0, expectAnswer(kBefore)}}, search.function(), {}, stop.get_token(),
                    ScriptedSearch::now);
    EXPECT_EQ(search.calls(), 0u);
    EXPECT_EQ(rows.statuses(), std::vector<std::string>{"成功"});
}

// What the run wrote against what the search found: the search decides where they disagree;
// where both say the change did not happen the run's own reason stays, and a confirmed
// address that was in use keeps that warning.
struct RunAndSearchCase {
    const char* name;
    RowStatus run;
    std::vector<DeviceInfo> found;
    std::string status;
    StatusKind kind;
    friend void PrintTo(const RunAndSearchCase& c, std::ostream* os) { *os << c.name; }
};

class RunAndSearch : public ::testing::TestWithParam<RunAndSearchCase> {};

TEST_P(RunAndSearch, SearchDecidesWhereTheyDisagree) {
    const RunAndSearchCase& c = GetParam();
    DeviceRows rows;
    rows.addDevice(kBefore);
    rows.setStatus(0, c.run);
    ScriptedSearch search({c.found});
    confirmBySearch(rows, {{0, expectNetwork(kBefore, kSentIp)}}, search.function(), {}, {},
                    ScriptedSearch::now);
    EXPECT_EQ(rows.statuses(), std::vector<std::string>{c.status});
    EXPECT_EQ(rows.kinds(), std::vector<StatusKind>{c.kind});
}

// The run's refusal or no-answer text stays only when the search agrees that nothing changed. A
// found `kSentIp` overrides a refusal, and a confirmed address in use keeps its warning.
INSTANTIATE_TEST_SUITE_P(Table, RunAndSearch,
                         ::testing::Values(RunAndSearchCase{"RefusedAndUnchanged",
                                                            RowStatus::failed(kStatusDeviceRefused),
                                                            {kBefore},
                                                            "失败，设备拒绝",
                                                            StatusKind::Failed},
                                           RunAndSearchCase{"RefusedButChanged",
                                                            RowStatus::failed(kStatusDeviceRefused),
                                                            {kSentIp},
                                                            "成功，已确认",
                                                            StatusKind::Succeeded},
                                           RunAndSearchCase{"UnansweredAndGone",
                                                            RowStatus::failed(kStatusSentNoAnswer),
                                                            {},
                                                            "已发送，设备无应答",
                                                            StatusKind::Failed},
                                           RunAndSearchCase{"AcknowledgedButUnchanged",
                                                            RowStatus::succeeded(kStatusSuccess),
                                                            {kBefore},
                                                            "未确认：IP仍为 192.168.1.64",
                                                            StatusKind::Failed},
                                           RunAndSearchCase{"AcknowledgedAndGone",
                                                            RowStatus::succeeded(kStatusSuccess),
                                                            {},
                                                            "未确认：设备无应答",
                                                            StatusKind::Failed},
                                           RunAndSearchCase{
                                               "AddressInUseConfirmed",
                                               RowStatus::succeeded(kStatusSuccessDespiteConflict),
                                               {kSentIp},
                                               "成功，已确认（但该IP已被占用）",
                                               StatusKind::Succeeded}),
                         [](const auto& info) { return std::string(info.param.name); });

// `RecordingSender` logs each send into `log`. `SentRecords` wraps it, and both sends must still
// reach the log.
TEST(SentRecords, TiesEachSentRecordToItsRowAndPassesItOn) {
    EventLog log;
    test::RecordingSender network(log);
    SentRecords sender(network);
    DeviceRows rows;
    rows.addDevice(camera("10.0.0.1", "A", "00:12:31:00:00:01"));
    rows.addDevice(camera("10.0.0.2", "B", "00:12:31:00:00:02"));
    rows.addDevice(camera("10.0.0.3", "C", "00:12:31:00:00:03"));
    const DeviceInfo third = rows.device(2)->info;
    const DeviceInfo first = rows.device(0)->info;
    sender.command("", udp::kSetSerial, camera("10.0.0.3", "SN3", "00:12:31:00:00:03"));
    sender.setNetwork("", withNetwork(first, "10.0.0.9", "255.0.0.0", "10.0.0.254", false));
    EXPECT_EQ(log.size(), 2u);

    // Rows are matched by MAC: the serial command for the third MAC goes to row 2 and the network
    // change to row 0. The list comes out in row order, not send order.
    const std::vector<ConfirmRow> sent = sender.sentRows(rows);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].row, 0);
    EXPECT_EQ(sent[0].expected.sent.ip, "10.0.0.9");
    EXPECT_EQ(sent[0].expected.before.ip, "10.0.0.1");
    EXPECT_EQ(sent[1].row, 2);
    // A serial command expects only the serial; the values before come from the row's own record.
    EXPECT_EQ(sent[1].expected.sent, (DeviceValues{.serial = "SN3"}));
    EXPECT_EQ(sent[1].expected.before.serial, third.serial());
}

// A row the run marked Succeeded stays as it is. An Unverified row gets the sent-but-unconfirmed
// text and keeps its kind.
TEST(MarkUnconfirmed, LeavesAcknowledgedRowsAlone) {
    DeviceRows rows;
    rows.addDevice(kBefore);
    rows.addDevice(kBefore);
    rows.setStatus(0, RowStatus::succeeded(kStatusSuccess));
    rows.setStatus(1, RowStatus::unverified(kStatusSuccess));
    markUnconfirmed(rows, {{0, expectAnswer(kBefore)}, {1, expectAnswer(kBefore)}});
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>{"成功", "已发送（未确认）"}));
    EXPECT_EQ(rows.kinds(), (std::vector{StatusKind::Succeeded, StatusKind::Unverified}));
}
