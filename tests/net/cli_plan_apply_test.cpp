// plan apply on the LAN of lan_fixture.h: segment A's cameras 10.20.0.21 (index 0, serial
// SN000001), 10.20.0.22 (SN000002), 192.168.1.64 (SN000003) and 192.168.1.65 (SN000004), the
// last two outside the adapter's subnet. What each camera really holds afterwards is read from
// the simulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "core/params/param_table.h"
#include "core/record/record_reader.h"
#include "lan_fixture.h"
#include "protocol/codes.h"

namespace tandrel {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::LanTest;
using test::runCli;
using ::testing::HasSubstr;

using Rows = std::vector<std::vector<std::string>>;

// Printed columns: line, then the selected list's number, model, IP, MAC, version, version
// date, preview, status.
constexpr std::size_t kLine = 0, kIp = 3, kMac = 4, kPreview = 7, kStatus = 8;

std::vector<std::string> column(const Rows& rows, std::size_t index) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(index < row.size() ? row[index] : "<none>");
    return texts;
}

// The value a camera's parameter record holds for the entry with this key.
std::uint32_t paramValue(const sim::Camera& camera, std::string_view key) {
    const ParamEntry& entry = ParamTable()[static_cast<std::size_t>(*findParamByName(key))];
    return readParamField(entry, camera.params.at(entry.type));
}

class PlanApplyTest : public LanTest {
  protected:
    void SetUp() override {
        LanTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string stem = "tandrel-plan-apply-" + std::to_string(::getpid());
        m_state = fs::temp_directory_path() / (stem + "-state");
        fs::remove_all(m_state);
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
        m_plan = fs::temp_directory_path() / (stem + ".csv");
    }
    void TearDown() override {
        fs::remove(m_plan);
        fs::remove_all(m_state);
        LanTest::TearDown();
    }
    // Global options go before "plan apply", the command's own after the file.
    CliResult apply(const std::string& plan, const std::vector<std::string>& global = {},
                    const std::vector<std::string>& own = {}) {
        std::ofstream(m_plan) << plan;
        std::vector<std::string> args{"--adapter", m_a.adapterAddress()};
        args.insert(args.end(), global.begin(), global.end());
        for (const char* word : {"plan", "apply"}) args.emplace_back(word);
        args.push_back(m_plan.string());
        args.insert(args.end(), own.begin(), own.end());
        return runCli(args);
    }

    fs::path m_plan;
    fs::path m_state;
};

// Keyed by MAC: a parameter only, a serial number only, a move into the subnet, a row of
// empty cells and a device that is not there. Each camera gets exactly its row's values;
// the absent one fails the run, and the run record lists what was sent.
TEST_F(PlanApplyTest, ByMacEachCameraGetsExactlyItsRow) {
    const std::string plan = "mac,ip,mask,gateway,new_serial,mirror\n" + m_a.mac(kA21) +
                             ",,,,,1\n" + m_a.mac(kA22) + ",,,,LOBBY-22,\n" + m_a.mac(kA64) +
                             ",10.20.0.40,255.255.255.0,10.20.0.1,,\n"
                             "00:12:31:99:99:99,10.20.0.41,,,,\n" +
                             m_a.mac(kA65) + ",,,,,\n";
    const sim::Camera before65 = m_a.camera(kA65);
    const CliResult run = apply(plan);
    EXPECT_EQ(run.status, 1) << run.err << run.out;

    const Rows rows = test::printedRows(run.out);
    EXPECT_EQ(column(rows, kLine), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(rows, kMac), (std::vector<std::string>{m_a.mac(kA21), m_a.mac(kA22),
                                                            m_a.mac(kA64), "", m_a.mac(kA65)}));
    EXPECT_EQ(column(rows, kPreview),
              (std::vector<std::string>{"mirror: → 启用", "serial: SN000002 → LOBBY-22",
                                        "ip: 192.168.1.64 → 10.20.0.40; mask: → 255.255.255.0; "
                                        "gateway: admin → 10.20.0.1",
                                        "ip: → 10.20.0.41", ""}));
    // What went over UDP is confirmed by the second search; a parameter by its session.
    EXPECT_EQ(column(rows, kStatus),
              (std::vector<std::string>{"成功", "成功，已确认", "成功，已确认", "未找到", "成功"}));
    EXPECT_EQ(column(rows, kIp), (std::vector<std::string>{"10.20.0.21", "10.20.0.22",
                                                           "192.168.1.64", "", "192.168.1.65"}));

    const sim::Camera a21 = m_a.camera(kA21);
    EXPECT_EQ(paramValue(a21, "mirror"), 1u);
    EXPECT_EQ(a21.record.ip(), "10.20.0.21");
    EXPECT_EQ(a21.record.serial(), "SN000001");
    EXPECT_EQ(m_a.camera(kA22).record.serial(), "LOBBY-22");
    EXPECT_EQ(m_a.camera(kA22).record.ip(), "10.20.0.22");
    const sim::Camera a64 = m_a.camera(kA64);
    EXPECT_EQ(a64.record.ip(), "10.20.0.40");
    EXPECT_EQ(a64.record.netmask(), "255.255.255.0");
    EXPECT_EQ(a64.record.gateway(), "10.20.0.1");
    EXPECT_EQ(a64.record.serial(), "SN000003");
    EXPECT_EQ(m_a.camera(kA65).record.bytes(), before65.record.bytes());
    EXPECT_EQ(m_a.camera(kA65).params, before65.params);
    EXPECT_EQ(m_a.received(udp::kSetNetwork).size(), 1u);
    EXPECT_EQ(m_a.received(udp::kSetSerial).size(), 1u);
    EXPECT_TRUE(m_b.responder().log().empty());

    const RunHistory history = readRunHistory(m_state / "tandrel");
    ASSERT_EQ(history.runs.size(), 1u);
    std::map<std::string, std::vector<ValueChange>> changes;
    for (const RunDevice& device : history.runs[0].devices) changes[device.mac] = device.changes;
    EXPECT_EQ(changes.size(), 4u);  // the four cameras the plan names
    EXPECT_EQ(changes[m_a.mac(kA22)],
              (std::vector<ValueChange>{{"serial", "SN000002", "LOBBY-22"}}));
    EXPECT_EQ(changes[m_a.mac(kA21)], (std::vector<ValueChange>{{"mirror", "", "启用"}}));
}

// Keyed by serial, JSON out: a camera outside the subnet whose parameter cannot be set keeps
// its address (nothing more is sent to it); the others take their parameter and DHCP switch.
// As on a site LAN, the way out of the subnet is a router (one that never answers).
TEST_F(PlanApplyTest, BySerialAFailedParameterSendsNothingMore) {
    ASSERT_TRUE(test::LanSegment::run("ip route add default via 10.20.0.1 dev tla0"));
    const CliResult run = apply(
        "serial,ip,dhcp,flip\n"
        "SN000004,10.20.0.42,no,1\n"
        "SN000002,,,1\n"
        "SN000001,,yes,\n",
        {"--json"});
    EXPECT_EQ(run.status, 1) << run.err << run.out;
    Json::Value doc;
    std::istringstream in(run.out);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr)) << run.out;
    ASSERT_EQ(doc.size(), 3u);
    struct Expected {
        const char* line;
        std::string mac;
        bool ok;
    };
    const std::vector<Expected> expected{
        {"2", m_a.mac(kA65), false}, {"3", m_a.mac(kA22), true}, {"4", m_a.mac(kA21), true}};
    for (Json::ArrayIndex i = 0; i < doc.size(); ++i) {
        EXPECT_EQ(doc[i]["line"].asString(), expected[i].line);
        EXPECT_EQ(doc[i]["mac"].asString(), expected[i].mac) << expected[i].line;
        EXPECT_EQ(doc[i]["ok"].asBool(), expected[i].ok) << expected[i].line;
    }
    EXPECT_EQ(m_a.camera(kA65).record.ip(), "192.168.1.65");
    EXPECT_EQ(paramValue(m_a.camera(kA65), "flip"), 0u);
    EXPECT_EQ(paramValue(m_a.camera(kA22), "flip"), 1u);
    EXPECT_EQ(m_a.camera(kA21).record.dhcp(), 1);
    EXPECT_EQ(m_a.camera(kA21).record.ip(), "10.20.0.21");
    EXPECT_EQ(m_a.received(udp::kSetNetwork).size(), 1u);
}

// A new address that answers a ping (host 10.20.0.30): --on-conflict decides, as no
// terminal can be asked. Declined, the row sends nothing over UDP, its serial number neither.
TEST_F(PlanApplyTest, AnAddressInUseFollowsTheConflictRule) {
    struct Case {
        const char* policy;
        const char* ipAfter;
        const char* serialAfter;
        int status;
    };
    const std::vector<Case> cases{{"skip", "10.20.0.22", "SN000002", 1},
                                  {"continue", "10.20.0.30", "HALL-2", 0}};
    for (const Case& c : cases) {
        const CliResult run = apply("mac,ip,new_serial\n" + m_a.mac(kA22) + ",10.20.0.30,HALL-2\n",
                                    {}, {"--on-conflict", c.policy});
        EXPECT_EQ(run.status, c.status) << c.policy << ": " << run.err << run.out;
        EXPECT_EQ(m_a.camera(kA22).record.ip(), c.ipAfter) << c.policy;
        EXPECT_EQ(m_a.camera(kA22).record.serial(), c.serialAfter) << c.policy;
    }
}

// A camera that refuses the network settings keeps its own, as the second search shows: the
// row fails with the refusal.
TEST_F(PlanApplyTest, ARefusingCameraFailsItsRow) {
    m_a.fleet().withCamera(kA21, [](sim::Camera& c) { c.udpFaults.setNetworkResult = 1; });
    const CliResult run = apply("mac,ip\n" + m_a.mac(kA21) + ",10.20.0.44\n");
    EXPECT_EQ(run.status, 1) << run.err << run.out;
    const Rows rows = test::printedRows(run.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][kStatus], "失败，设备拒绝");
    EXPECT_EQ(m_a.camera(kA21).record.ip(), "10.20.0.21");
}

}  // namespace
}  // namespace tandrel
