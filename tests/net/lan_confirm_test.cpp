// Confirmation by a second search on the LAN of lan_fixture.h: after set-ip, set-sn and the
// commands nothing acknowledges, the CLI searches again and each row reads what the device
// shows then. The cameras are those of segment A behind adapter tla0.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "cli_runner.h"
#include "lan_fixture.h"
#include "protocol/codes.h"

namespace tandrel {
namespace {

using test::CliResult;
using test::LanTest;
using test::runCli;

// The answer bound while these tests run: long enough for a camera that is silent for 2 s
// after a reboot, short against one silent for a minute.
constexpr const char* kBoundMs = "8000";

// What a camera does wrong during the run.
using Fault = std::function<void(test::LanSegment&, int camera)>;

Fault cameraFault(std::function<void(sim::Camera&)> change) {
    return [change](test::LanSegment& segment, int camera) {
        segment.fleet().withCamera(camera, change);
    };
}

const Fault noFault = [](test::LanSegment&, int) {};
// Answers the run's first search (three discovery requests), then is switched off.
const Fault switchedOff = [](test::LanSegment& segment, int camera) {
    auto searches = std::make_shared<int>(0);
    sim::Fleet* fleet = &segment.fleet();
    segment.responder().setLogSink([=](const sim::UdpLogEntry& entry) {
        if (entry.cmd() != udp::kSearch || ++*searches != 3) return;
        fleet->withCamera(camera, [](sim::Camera& c) { c.udpFaults.silent = true; });
    });
};
const Fault refuses = cameraFault([](sim::Camera& c) { c.udpFaults.setNetworkResult = 1; });
const Fault lies = cameraFault([](sim::Camera& c) { c.udpFaults.ignoreSetNetwork = true; });
const Fault acksNothing = cameraFault([](sim::Camera& c) { c.udpFaults.noSetNetworkAck = true; });
const Fault keepsSerial = cameraFault([](sim::Camera& c) { c.udpFaults.ignoreSerial = true; });
const Fault restartsQuickly = cameraFault(
    [](sim::Camera& c) { c.udpFaults.silentAfterReboot = std::chrono::milliseconds(2000); });
const Fault restartsSlowly =
    cameraFault([](sim::Camera& c) { c.udpFaults.silentAfterReboot = std::chrono::minutes(1); });

struct ConfirmCase {
    const char* name;
    Fault fault;                    // given to camera 10.20.0.21 before the run
    std::vector<std::string> verb;  // the command and its options
    bool noVerify;                  // --no-verify
    std::string status;             // the row's column 7
    std::optional<bool> ok;         // its JSON "ok"; nullopt: null
    int exitStatus;
    std::string ipAfter;  // what the camera's record shows after the run
    friend void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<std::string> kSetIp{"set-ip",        "--start",   "10.20.0.40", "--mask",
                                      "255.255.255.0", "--gateway", "10.20.0.1"};
const std::vector<std::string> kSetSerial{"set-sn", "--start", "NEW-SN-7"};
const std::vector<std::string> kReboot{"reboot"};
const std::vector<std::string> kSyncTime{"sync-time"};
const std::vector<std::string> kIpReset{"ip-reset"};

class LanConfirm : public LanTest, public ::testing::WithParamInterface<ConfirmCase> {
  protected:
    void SetUp() override {
        LanTest::SetUp();
        ::setenv("TANDREL_CONFIRM_BOUND_MS", kBoundMs, 1);
    }
    void TearDown() override {
        ::unsetenv("TANDREL_CONFIRM_BOUND_MS");
        LanTest::TearDown();
    }
};

TEST_P(LanConfirm, RowSaysWhatTheSecondSearchShows) {
    const ConfirmCase& c = GetParam();
    c.fault(m_a, kA21);
    std::vector<std::string> args{"--json",   "--yes",      "--adapter", m_a.adapterAddress(),
                                  "--select", m_a.mac(kA21)};
    if (c.noVerify) args.push_back("--no-verify");
    args.insert(args.end(), c.verb.begin(), c.verb.end());
    const CliResult run = runCli(args);
    EXPECT_EQ(run.status, c.exitStatus) << run.err << run.out;

    Json::Value doc;
    std::istringstream in(run.out);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr)) << run.out;
    ASSERT_EQ(doc.size(), 1u) << run.out;
    EXPECT_EQ(doc[0]["status"].asString(), c.status);
    if (c.ok)
        EXPECT_EQ(doc[0]["ok"], Json::Value(*c.ok)) << run.out;
    else
        EXPECT_TRUE(doc[0]["ok"].isNull()) << run.out;
    EXPECT_EQ(m_a.camera(kA21).record.ip(), c.ipAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Lan, LanConfirm,
    ::testing::Values(
        ConfirmCase{"NewAddressConfirmed", noFault, kSetIp, false, "成功，已确认", true, 0,
                    "10.20.0.40"},
        ConfirmCase{"AcknowledgedUnderNoVerify", noFault, kSetIp, true, "成功", true, 0,
                    "10.20.0.40"},
        // The refusal and the search agree: the refusal's own text stays.
        ConfirmCase{"Refused", refuses, kSetIp, false, "失败，设备拒绝", false, 1, "10.20.0.21"},
        ConfirmCase{"SwitchedOff", switchedOff, kSetIp, false, "已发送，设备无应答", false, 1,
                    "10.20.0.21"},
        // Acknowledged, but the camera kept its address: the search decides.
        ConfirmCase{"Lies", lies, kSetIp, false, "未确认：IP仍为 10.20.0.21", false, 1,
                    "10.20.0.21"},
        // No acknowledgement, but the camera shows the new address: the search decides.
        ConfirmCase{"TakesItWithoutAnswer", acksNothing, kSetIp, false, "成功，已确认", true, 0,
                    "10.20.0.40"},
        ConfirmCase{"SerialConfirmed", noFault, kSetSerial, false, "成功，已确认", true, 0,
                    "10.20.0.21"},
        ConfirmCase{"SerialKept", keepsSerial, kSetSerial, false, "未确认：SN号仍为 SN000001",
                    false, 1, "10.20.0.21"},
        ConfirmCase{"SerialToSwitchedOff", switchedOff, kSetSerial, false, "未确认：设备无应答",
                    false, 1, "10.20.0.21"},
        ConfirmCase{"SerialUnderNoVerify", noFault, kSetSerial, true, "已发送（未确认）",
                    std::nullopt, 0, "10.20.0.21"},
        ConfirmCase{"RebootAnswersWithinBound", restartsQuickly, kReboot, false, "成功，已确认",
                    true, 0, "10.20.0.21"},
        ConfirmCase{"RebootSilentPastBound", restartsSlowly, kReboot, false,
                    "未确认：设备在 8 秒内无应答", false, 1, "10.20.0.21"},
        ConfirmCase{"ResetSilentPastBound", restartsSlowly, kIpReset, false,
                    "未确认：设备在 8 秒内无应答", false, 1, "10.20.0.21"},
        ConfirmCase{"RebootToSwitchedOff", switchedOff, kReboot, false,
                    "未确认：设备在 8 秒内无应答", false, 1, "10.20.0.21"},
        ConfirmCase{"RebootUnderNoVerify", restartsSlowly, kReboot, true, "已发送（未确认）",
                    std::nullopt, 0, "10.20.0.21"},
        ConfirmCase{"TimeConfirmed", noFault, kSyncTime, false, "成功，已确认", true, 0,
                    "10.20.0.21"}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch: every row is confirmed on its own, and one unconfirmed row fails the exit status.
TEST_F(LanTest, BatchRowsAreConfirmedEachByItsOwnDevice) {
    lies(m_a, kA65);
    const CliResult run =
        runCli({"--adapter", m_a.adapterAddress(), "--select",
                m_a.mac(kA21) + "," + m_a.mac(kA64) + "," + m_a.mac(kA65), "set-ip", "--start",
                "10.20.0.40", "--mask", "255.255.255.0", "--gateway", "10.20.0.1"});
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<std::string> statuses;
    for (const auto& row : test::printedRows(run.out)) statuses.push_back(row.at(7));
    EXPECT_EQ(statuses, (std::vector<std::string>{"成功，已确认", "成功，已确认",
                                                  "未确认：IP仍为 192.168.1.65"}));
}

}  // namespace
}  // namespace tandrel
