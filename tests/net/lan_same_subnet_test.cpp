// Two adapters in one subnet, each with a camera at the same address behind it: the case a
// route lookup gets wrong. Sessions must leave through the adapter that heard each record, and
// two records with one MAC must not get commands that name the device by MAC.
//
//   adapter A  tsa0 10.40.0.5/24  <->  tsa1: camera 10.40.0.64 (MAC of camera 0)
//   adapter B  tsb0 10.40.0.6/24  <->  tsb1: cameras 10.40.0.64 (MAC of camera 16),
//                                             10.40.0.66 (given camera 0's MAC where needed)
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "lan_fixture.h"
#include "protocol/codes.h"
#include "tcp_camera.h"

namespace tandrel {
namespace {

using test::CliResult;
using test::LanSegment;
using test::runCli;
using ::testing::HasSubstr;

class LanSameSubnet : public ::testing::Test {
  protected:
    enum SegmentB { kB64, kB66 };

    void SetUp() override {
        LanSegment::run("ip link set lo up");
        ASSERT_TRUE(LanSegment::run("echo 0 > /proc/sys/net/ipv4/conf/all/rp_filter"));
        ASSERT_TRUE(m_a.build({{"10.40.0.64", false}}, {}, 0))
            << "cannot build segment A (needs the test's private namespace)";
        ASSERT_TRUE(m_b.build({{"10.40.0.64", false}, {"10.40.0.66", false}}, {}, 16))
            << "cannot build segment B";
        NetLib_Startup();
    }
    void TearDown() override {
        m_b.stop();
        m_a.stop();
    }

    int logins(LanSegment& segment, int camera) {
        return segment.fleet().tcp(camera)->log().logins;
    }
    std::size_t files(LanSegment& segment, int camera) {
        return segment.fleet().tcp(camera)->log().files.size();
    }

    LanSegment m_a{"tsa0", "10.40.0.5/24", "tsa1"};
    LanSegment m_b{"tsb0", "10.40.0.6/24", "tsb1"};
};

// Without the tie to the adapter, both sessions for 10.40.0.64 took the first route: camera A
// got two logins (two transfers at once) and camera B none, while both rows read success.
TEST_F(LanSameSubnet, EachRowsSessionReachesItsOwnCameraOnce) {
    const auto firmware = std::filesystem::temp_directory_path() /
                          ("same_subnet_" + std::to_string(::getpid()) + ".img");
    std::ofstream(firmware, std::ios::binary) << std::string(40000, 'f');
    const std::string select = m_a.mac(0) + "," + m_b.mac(kB64);
    const struct {
        std::vector<std::string> args;
        int loginsEach;
        std::size_t filesEach;
    } runs[] = {
        {{"--adapter", "all", "--select", select, "param-get", "0"}, 1, 0},
        {{"--adapter", "all", "--select", select, "--jobs", "2", "upgrade", firmware.string()},
         1,
         1},
    };
    int loginsBefore = 0;
    for (const auto& run : runs) {
        const CliResult result = runCli(run.args);
        EXPECT_EQ(result.status, 0) << result.err << result.out;
        EXPECT_EQ(test::printedRows(result.out).size(), 2u) << result.out;
        // The upgrade's restart after the transfer is a login of its own.
        const int restart = run.filesEach > 0 ? 1 : 0;
        EXPECT_EQ(logins(m_a, 0) - loginsBefore, run.loginsEach + restart) << result.out;
        EXPECT_EQ(logins(m_b, kB64) - loginsBefore, run.loginsEach + restart) << result.out;
        EXPECT_EQ(files(m_a, 0), run.filesEach);
        EXPECT_EQ(files(m_b, kB64), run.filesEach);
        EXPECT_EQ(logins(m_b, kB66), 0);
        loginsBefore += run.loginsEach + restart;
    }
    std::filesystem::remove(firmware);
}

// Two listed records with one MAC: --select takes both rows; a command sent by MAC is refused
// for both with a clear text and never sent, while session work reaches each one's address.
TEST_F(LanSameSubnet, ARecordsMacSharedWithAnotherRefusesCommandsByMac) {
    const std::string shared = m_a.mac(0);
    m_b.fleet().withCamera(
        kB66, [&](sim::Camera& c) { c.record.setRawText(sim::CameraRecord::kMac, shared); });
    const CliResult reboot = runCli({"--adapter", "all", "--select", shared, "reboot", "--yes"});
    EXPECT_EQ(reboot.status, 1) << reboot.err;
    EXPECT_THAT(reboot.err, HasSubstr("more than one device answered with MAC " + shared));
    const auto rows = test::printedRows(reboot.out);
    ASSERT_EQ(rows.size(), 2u) << reboot.out;
    for (const auto& row : rows) EXPECT_EQ(row.back(), "失败，MAC地址重复，未发送");
    EXPECT_TRUE(m_a.received(udp::kReboot).empty());
    EXPECT_TRUE(m_b.received(udp::kReboot).empty());

    const CliResult read = runCli({"--adapter", "all", "--select", shared, "param-get", "0"});
    EXPECT_EQ(read.status, 0) << read.err << read.out;
    EXPECT_EQ(test::printedRows(read.out).size(), 2u);
    EXPECT_EQ(logins(m_a, 0), 1);
    EXPECT_EQ(logins(m_b, kB66), 1);
    EXPECT_EQ(logins(m_b, kB64), 0);
}

}  // namespace
}  // namespace tandrel
