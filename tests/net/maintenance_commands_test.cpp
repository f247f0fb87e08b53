/*
 * Runs the one-shot maintenance commands against a simulated camera fleet and checks both what
 * each row reports and what each camera received. The four UDP commands (IP reset, factory plus IP
 * reset, time sync and reboot) are checked through the responder's log for each camera. The TCP
 * factory reset is checked through each camera's TCP log of logins, resets and logouts. Every run
 * gets an AnsweringPrompter, whose recorded questions show what was asked, and a MemoryRows
 * working set built from the cameras' own records. The fixed clock makes the time-sync record and
 * the camera's clock predictable.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "core/maintenance/one_shot_commands.h"
#include "maintenance_fakes.h"
#include "memory_rows.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

// Passed to runOneShotCommand in place of the system clock, so the time-sync record and the
// camera's resulting clock can be compared with exact values.
constexpr std::time_t kFixedTime = 1718096887;
std::time_t fixedClock() {
    return kFixedTime;
}

class OneShotCommands : public FleetTest {
  protected:
    // Wraps the current records of the first count cameras, in camera order, as the working set's
    // rows; call it only after addCameras has created those cameras.
    std::vector<std::optional<DeviceInfo>> records(int count) {
        std::vector<std::optional<DeviceInfo>> devices;
        for (int i = 0; i < count; ++i) devices.push_back(camera(i).record);
        return devices;
    }
};

// One UDP command case: the code the responder must log, the preview text every row must show, and
// the question and exclamation flag the prompter must receive exactly once.
struct BroadcastCase {
    OneShotCommand command;
    std::uint32_t code;
    const char* operation;
    const char* question;
    bool exclamation;
    // Lets gtest print a failing case by its command code in hex, for example command 0x4005,
    // instead of as raw bytes.
    friend void PrintTo(const BroadcastCase& c, std::ostream* os) {
        *os << "command 0x" << std::hex << std::uppercase << c.code;
    }
};

class BroadcastCommands : public OneShotCommands,
                          public ::testing::WithParamInterface<BroadcastCase> {};

TEST_P(BroadcastCommands, ConfirmedCommandCarriesTheRecordToEveryDevice) {
    addCameras(2);
    startFleet(false);
    MemoryRows rows(records(2));
    AnsweringPrompter yes(true);
    // Both rows count as succeeded even though nothing answers, and the question is put once for
    // the whole set rather than once per row.
    EXPECT_EQ(runOneShotCommand(GetParam().command, rows, yes, kAdapter, {}, fixedClock),
              RowCounts{.succeeded = 2});

    ASSERT_EQ(yes.questions.size(), 1u);
    EXPECT_EQ(yes.questions[0].first, GetParam().question);
    EXPECT_EQ(yes.questions[0].second, GetParam().exclamation);
    EXPECT_EQ(rows.previews(), (std::vector<std::string>(2, GetParam().operation)));
    // Nothing answers these commands: a sent command counts as done, unconfirmed until a
    // second search hears the device again.
    EXPECT_EQ(rows.statuses(), (std::vector<std::string>(2, "已发送（未确认）")));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>(2, StatusKind::Unverified)));
    for (int i = 0; i < 2; ++i) {
        // Polls because the datagram reaches the simulator asynchronously; a size of exactly one
        // also rules out a duplicate send.
        ASSERT_TRUE(waitFor([&] { return responder().log(i).size() == 1; })) << i;
        const auto entry = responder().log(i).front();
        EXPECT_EQ(entry.cmd(), GetParam().code);
        ASSERT_TRUE(entry.record());
        // Only time sync changes the record it sends, building it with makeTimeSyncRecord from the
        // camera's record and kFixedTime; the other commands must send the discovered record byte
        // for byte.
        const DeviceInfo expected = GetParam().command == OneShotCommand::TimeSync
                                        ? makeTimeSyncRecord(camera(i).record, kFixedTime)
                                        : camera(i).record;
        EXPECT_TRUE(*entry.record() == expected) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BroadcastCommands,
    ::testing::Values(BroadcastCase{OneShotCommand::IpReset, 0x4005, "IP复位",
                                    "您确定要把选中的设备恢复成默认IP地址吗？", false},
                      BroadcastCase{OneShotCommand::FactoryAndIpReset, 0x4011, "恢复出厂+IP复位",
                                    "您确定要把选中的设备恢复出厂设置并恢复成默认IP地址吗？\r\n\r\n"
                                    "！！！仅新设备有效，部分旧设备不支持该功能！！！",
                                    true},
                      BroadcastCase{OneShotCommand::TimeSync, 0x4003, "同步电脑时间到设备",
                                    "您确定要把选中的设备的时间同步成电脑的时间吗？", false},
                      BroadcastCase{OneShotCommand::Reboot, 0x4002, "重启设备",
                                    "您确定要把选中的设备重新启动吗？", false}));

// Setting TZ to UTC and calling tzset makes the six expected clock fields, which are kFixedTime
// read in UTC, independent of the host's time zone; the record comparison afterwards shows that
// time sync changed only the clock.
TEST_F(OneShotCommands, TimeSyncSetsTheDeviceClockAndNothingElse) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    addCameras(1);
    startFleet(false);
    const DeviceInfo before = camera(0).record;
    MemoryRows rows(records(1));
    AnsweringPrompter yes(true);
    runOneShotCommand(OneShotCommand::TimeSync, rows, yes, kAdapter, {}, fixedClock);
    const std::array<std::int32_t, 6> expected{2024, 6, 11, 9, 8, 7};
    ASSERT_TRUE(waitFor([&] { return camera(0).clock == expected; }));
    EXPECT_TRUE(camera(0).record == before);
}

TEST_F(OneShotCommands, DeclinedOrEmptyWorkingSetSendsNothing) {
    addCameras(1);
    startFleet();
    MemoryRows rows(records(1));
    // The old failed status lets the test see how a declined run treats the row; the preview check
    // below shows the operation text is written even when the answer is no.
    rows.setStatus(0, RowStatus::failed(UiText::verbatim("旧状态")));
    AnsweringPrompter no(false);
    for (auto command : {OneShotCommand::Reboot, OneShotCommand::FactoryReset}) {
        // Declining skips the single row, both for the UDP reboot and for the TCP factory reset.
        EXPECT_EQ(runOneShotCommand(command, rows, no, kAdapter), RowCounts{.skipped = 1});
        EXPECT_EQ(sourceText(rows.preview(0)), oneShotCommandInfo(command).operationText);
    }
    MemoryRows empty(std::vector<FoundDevice>{});
    AnsweringPrompter yes(true);
    // An empty working set still puts the question once, which the count of 1 below confirms.
    runOneShotCommand(OneShotCommand::Reboot, empty, yes, kAdapter);
    EXPECT_EQ(yes.questions.size(), 1u);

    // A later command that does reach the device shows the earlier ones never arrived.
    runOneShotCommand(OneShotCommand::IpReset, rows, yes, kAdapter);
    // If camera 0's log holds only this 0x4005 entry and its TCP log shows no login, neither
    // declined command reached it.
    ASSERT_TRUE(waitFor([&] { return !responder().log(0).empty(); }));
    EXPECT_EQ(responder().log(0).size(), 1u);
    EXPECT_EQ(responder().log(0).front().cmd(), 0x4005u);
    EXPECT_EQ(m_fleet.tcp(0)->log().logins, 0);
}

// The reset serves one camera at a time in list order whatever the jobs setting; the first
// camera it cannot log into ends the run, and the cameras after it get nothing.
struct LoginFault {
    const char* name;
    void (*apply)(sim::TcpFaults&);
};

class FactoryResetLoginFaults : public OneShotCommands,
                                public ::testing::WithParamInterface<LoginFault> {};

// Camera 1 fails to log in. Although jobs is 8, camera 0 is served first, camera 1 fails, and
// cameras 2 and 3 are skipped. Camera 0's reset counts as succeeded even though its kind is
// Unverified.
TEST_P(FactoryResetLoginFaults, StopsAtTheFirstFailedLogin) {
    addCameras(4);
    m_fleet.withCamera(1, [](sim::Camera& c) { GetParam().apply(c.tcpFaults); });
    startFleet();
    MemoryRows rows(records(4));
    // Every row starts as failed, so each expected status below proves the run rewrote that row.
    for (int row = 0; row < 4; ++row)
        rows.setStatus(row, RowStatus::failed(UiText::verbatim("旧状态")));
    AnsweringPrompter yes(true);
    EXPECT_EQ(
        runOneShotCommand(OneShotCommand::FactoryReset, rows, yes, kAdapter, {}, fixedClock, 8),
        (RowCounts{.succeeded = 1, .failed = 1, .skipped = 2}));

    EXPECT_EQ(yes.questions.at(0).first, "您确定要把选中的设备恢复出厂设置吗？");
    EXPECT_EQ(rows.statuses(),
              (std::vector<std::string>{"已发送（未确认）", "失败，原因：无法连接设备", "未执行",
                                        "未执行"}));
    EXPECT_EQ(rows.kinds(), (std::vector<StatusKind>{StatusKind::Unverified, StatusKind::Failed,
                                                     StatusKind::Skipped, StatusKind::Skipped}));
    // Camera 0 got exactly one reset and then logged out; the waits cover the simulator's
    // asynchronous handling.
    ASSERT_TRUE(waitFor([&] { return m_fleet.tcp(0)->log().factoryResets == 1; }));
    EXPECT_TRUE(waitFor([&] { return m_fleet.tcp(0)->log().logouts == 1; }));
    for (int camera : {2, 3}) {
        EXPECT_EQ(m_fleet.tcp(camera)->log().logins, 0) << camera;
        EXPECT_EQ(m_fleet.tcp(camera)->log().factoryResets, 0) << camera;
    }
}

// Three login faults (no control port, refused login, missing key) must all produce the same
// failure text on camera 1's row.
INSTANTIATE_TEST_SUITE_P(
    Faults, FactoryResetLoginFaults,
    ::testing::Values(LoginFault{"Unreachable", [](sim::TcpFaults& f) { f.noControlPort = true; }},
                      LoginFault{"Refused", [](sim::TcpFaults& f) { f.loginRefused = true; }},
                      LoginFault{"NoKey", [](sim::TcpFaults& f) { f.noKey = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
