/*
 * Drives the command-line tool's maintenance commands against simulated cameras and checks both
 * the printed rows and what each camera received. reboot must be refused without --yes,
 * factory-reset must stop at the first refused login however many jobs are allowed, and upgrade
 * must report a row for each camera. md5 runs with no fleet at all. receivedCommands drops entries
 * flagged everyCamera, so each expected list holds only the command that was sent to that camera.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

using namespace tandrel;
using tandrel::test::CliResult;
using tandrel::test::FleetTest;
using tandrel::test::runCli;
using ::testing::HasSubstr;

namespace {

// The commands a camera received, leaving out the searches every CLI run starts with.
std::vector<std::uint32_t> receivedCommands(sim::UdpResponder& responder, int camera) {
    std::vector<std::uint32_t> codes;
    for (const auto& entry : responder.log(camera))
        if (!entry.everyCamera) codes.push_back(entry.cmd());
    return codes;
}

class CliMaintenance : public FleetTest {};

TEST_F(CliMaintenance, RebootIsSentOnlyWhenConfirmed) {
    addCameras(2);
    startFleet();
    const CliResult declined = runCli({"--adapter", kAdapter, "reboot"});
    EXPECT_EQ(declined.status, 2);
    EXPECT_THAT(declined.err, HasSubstr("您确定要把选中的设备重新启动吗？"));
    const CliResult confirmed = runCli({"--adapter", kAdapter, "reboot", "--yes"});
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_THAT(confirmed.out, HasSubstr("重启设备\t成功"));
    for (int i = 0; i < 2; ++i) {
        // Each camera's log is polled until something arrives. It must then hold exactly one
        // command, 0x4002, sent by the confirmed run only.
        ASSERT_TRUE(test::waitFor([&] { return !receivedCommands(responder(), i).empty(); }));
        EXPECT_EQ(receivedCommands(responder(), i), (std::vector<std::uint32_t>{0x4002}));
    }
}

// Camera index 1 refuses logins. The first camera's row succeeds and the third and fourth read
// "未执行". With eight jobs allowed, cameras 2 and 3 still record zero logins, so no worker reached
// them after the refusal.
TEST_F(CliMaintenance, FactoryResetEndsAtTheFirstFailedLoginWhateverTheJobs) {
    addCameras(4);
    m_fleet.withCamera(1, [](sim::Camera& c) { c.tcpFaults.loginRefused = true; });
    startFleet();
    const CliResult r = runCli({"--adapter", kAdapter, "--jobs", "8", "factory-reset", "--yes"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.out, HasSubstr("00:12:31:00:00:01\tV5.2.1.20240611\t2024-06-11\t恢复出厂设置\t"
                                 "成功，已确认\n"));
    EXPECT_THAT(
        r.out, HasSubstr("00:12:31:00:00:03\tV5.2.1.20240611\t2024-06-11\t恢复出厂设置\t未执行\n"));
    EXPECT_THAT(
        r.out, HasSubstr("00:12:31:00:00:04\tV5.2.1.20240611\t2024-06-11\t恢复出厂设置\t未执行\n"));
    for (int camera : {2, 3}) EXPECT_EQ(m_fleet.tcp(camera)->log().logins, 0) << camera;
}

TEST_F(CliMaintenance, UpgradeWaitsForEveryWorkerAndReportsEachRow) {
    addCameras(2);
    // Camera 1 is made to omit its upgrade flag over telnet. Its row fails with error code 101 and
    // no file reaches it, while camera 0 receives exactly one.
    m_fleet.withCamera(1, [](sim::Camera& c) { c.tcpFaults.telnetNoUpgradeFlag = true; });
    startFleet();
    const auto path = std::filesystem::temp_directory_path() /
                      ("959C39_cli_" + std::to_string(::getpid()) + ".img");
    std::ofstream(path, std::ios::binary) << std::string(30000, 'f');
    const CliResult result = runCli({"--adapter", kAdapter, "upgrade", path.string()});
    // The image is removed before the checks, so a failed expectation does not leave it in the
    // temp folder.
    std::filesystem::remove(path);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("设备升级\t升级成功"));
    EXPECT_THAT(result.out, HasSubstr("设备升级\t升级失败 Error code: 101"));
    EXPECT_EQ(m_fleet.tcp(0)->log().files.size(), 1u);
    EXPECT_TRUE(m_fleet.tcp(1)->log().files.empty());
}

TEST(CliMd5, PrintsTheDigestWithoutSearching) {
    const auto path =
        std::filesystem::temp_directory_path() / ("md5_cli_" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << "abc";
    const CliResult result = runCli({"md5", path.string()});
    // MD5 of the three bytes "abc", printed in upper-case hex with a newline.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "900150983CD24FB0D6963F7D28E17F72\n");
    std::filesystem::remove(path);
    // Once the file is gone, the same command is refused with status 2.
    EXPECT_EQ(runCli({"md5", path.string()}).status, 2);
}

}  // namespace
