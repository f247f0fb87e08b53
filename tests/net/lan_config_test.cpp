// Configuring cameras on a LAN of two segments behind two adapters (lan_fixture.h): moving
// cameras that answer by broadcast into the PC's subnet, TCP sessions to cameras outside it,
// and the adapter choice "all".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cli_runner.h"
#include "lan_fixture.h"
#include "protocol/codes.h"
#include "protocol/udp_socket.h"

namespace tandrel {
namespace {

using test::CliResult;
using test::LanTest;
using test::runCli;
using ::testing::HasSubstr;
using ::testing::Not;

using Rows = std::vector<std::vector<std::string>>;

std::string headerLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Column `column` of every row.
std::vector<std::string> column(const Rows& rows, std::size_t column) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(column < row.size() ? row[column] : "<none>");
    return texts;
}

// Two cameras that answer by broadcast from outside the subnet get addresses from
// 10.20.0.30; 10.20.0.30 and .32 answer pings on segment A, so the preview skips them. The
// requests reach segment A only, and the cameras take the new addresses.
TEST_F(LanTest, BatchSetIpMovesBroadcastCamerasIntoTheSubnet) {
    const CliResult run = runCli(
        {"--adapter", m_a.adapterAddress(), "--select", m_a.mac(kA64) + "," + m_a.mac(kA65),
         "set-ip", "--start", "10.20.0.30", "--mask", "255.255.255.0", "--gateway", "10.20.0.1"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const Rows rows = test::printedRows(run.out);
    EXPECT_EQ(column(rows, 6), (std::vector<std::string>{"10.20.0.31", "10.20.0.33"}));
    // Acknowledged, and the second search heard the cameras at their new addresses.
    EXPECT_EQ(column(rows, 7), (std::vector<std::string>{"成功，已确认", "成功，已确认"}));

    const auto sent = m_a.received(udp::kSetNetwork);
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& entry : sent) EXPECT_EQ(entry.source, "10.20.0.5:23452");
    EXPECT_TRUE(m_b.responder().log().empty());
    EXPECT_EQ(m_a.camera(kA64).record.ip(), "10.20.0.31");
    EXPECT_EQ(m_a.camera(kA65).record.ip(), "10.20.0.33");
    EXPECT_EQ(m_a.camera(kA65).record.netmask(), "255.255.255.0");
}

// A parameter read needs a TCP session: it works for the cameras inside the adapter's subnet
// (one answering by unicast, one by broadcast); the one outside fails as before, and standard
// error says why and what to do.
TEST_F(LanTest, ParameterReadNamesTheCameraOutsideTheSubnet) {
    const CliResult run =
        runCli({"--adapter", m_a.adapterAddress(), "--select",
                m_a.mac(kA21) + "," + m_a.mac(kA22) + "," + m_a.mac(kA64), "param-get", "0"});
    EXPECT_EQ(run.status, 1) << run.err;
    const Rows rows = test::printedRows(run.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_THAT(rows[0][7], Not(HasSubstr("失败")));
    EXPECT_THAT(rows[1][7], Not(HasSubstr("失败")));
    EXPECT_THAT(rows[2][7], HasSubstr("失败"));
    EXPECT_THAT(rows[2][7], Not(HasSubstr("set-ip")));
    EXPECT_EQ(run.err, "tandrel-cli: 192.168.1.64 (" + m_a.mac(kA64) +
                           ") is outside the subnet of adapter tla0 (10.20.0.5/24), so its TCP "
                           "session will likely fail: set its address first with set-ip\n");
}

// --adapter all: one search over both adapters lists every camera once (the two cameras at
// the factory address 192.168.1.64 included) with the adapter that found it in an extra last
// column; a set-ip on a camera of segment B then leaves through adapter B only.
TEST_F(LanTest, AllAdaptersListEveryCameraWithItsAdapter) {
    const CliResult search = runCli({"--adapter", "all", "search"});
    ASSERT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(
        headerLine(search.out),
        "序号\t产品型号\tIP地址\tMac地址\tHttp端口\t服务端口\t版本号\t版本日期\tSN号\t云ID\t网卡");
    std::multimap<std::string, std::string> adapterByMac;
    for (const auto& row : test::printedRows(search.out)) {
        ASSERT_EQ(row.size(), 11u);
        adapterByMac.emplace(row[3], row[10]);
    }
    std::multimap<std::string, std::string> expected;
    for (const std::string& mac : m_a.macs()) expected.emplace(mac, m_a.adapterLabel());
    for (const std::string& mac : m_b.macs()) expected.emplace(mac, m_b.adapterLabel());
    EXPECT_EQ(adapterByMac, expected);

    m_a.responder().clearLog();
    m_b.responder().clearLog();
    const CliResult setIp =
        runCli({"--adapter", "all", "--select", m_b.mac(kB64), "set-ip", "--start", "10.30.0.40",
                "--mask", "255.255.255.0", "--gateway", "10.30.0.1"});
    ASSERT_EQ(setIp.status, 0) << setIp.err << setIp.out;
    const auto sent = m_b.received(udp::kSetNetwork);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].source, "10.30.0.5:23452");
    EXPECT_TRUE(m_a.received(udp::kSetNetwork).empty());
    EXPECT_EQ(m_b.camera(kB64).record.ip(), "10.30.0.40");
    EXPECT_EQ(m_a.camera(kA64).record.ip(), "192.168.1.64");
}

// With --adapter all, an adapter whose port another tool holds is named and left out; the
// search goes on with the others.
TEST_F(LanTest, AllAdaptersLeaveOutAnAdapterWhosePortIsTaken) {
    const ToolSocket holder = openToolSocket(m_a.adapterAddress());
    ASSERT_TRUE(holder);
    const CliResult search = runCli({"--adapter", "all", "search"});
    ASSERT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(search.err, "tandrel-cli: adapter tla0 (10.20.0.5) left out: socket bind error\n");
    std::set<std::string> macs;
    for (const auto& row : test::printedRows(search.out)) macs.insert(row.at(3));
    EXPECT_EQ(macs, m_b.macs());
}

struct ProbeCase {
    const char* name;
    bool segmentB;       // the camera to move sits on segment B, where the address is taken
    const char* status;  // column 7 with --on-conflict skip
};

class ProbeThroughFinder : public LanTest, public ::testing::WithParamInterface<ProbeCase> {};

// The address probe goes through the adapter that found the device: 192.168.5.5 is in no
// subnet of the PC and answers pings on segment B only, so moving a camera of segment B there
// meets the conflict, and moving one of segment A does not.
TEST_P(ProbeThroughFinder, FindsTheAddressTakenOnThatSegmentOnly) {
    const std::string mac = GetParam().segmentB ? m_b.mac(kB21) : m_a.mac(kA21);
    const CliResult run =
        runCli({"--adapter", "all", "--select", mac, "set-ip", "--start", "192.168.5.5", "--mask",
                "255.255.255.0", "--gateway", "192.168.5.1", "--on-conflict", "skip"});
    const Rows rows = test::printedRows(run.out);
    ASSERT_EQ(rows.size(), 1u) << run.err;
    EXPECT_EQ(rows[0][7], GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Lan, ProbeThroughFinder,
                         ::testing::Values(ProbeCase{"TakenOnItsSegment", true, "未设置"},
                                           ProbeCase{"FreeOnItsSegment", false, "成功，已确认"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tandrel
