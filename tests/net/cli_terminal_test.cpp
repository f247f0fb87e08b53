// The real tandrel-cli program as a shell runs it: ^C, SIGTERM or SIGHUP in the middle of an
// upgrade, and progress drawn only when standard error is a terminal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::Fd;
using ::testing::HasSubstr;
using ::testing::Not;

class CliTerminal : public test::FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        m_folder =
            std::filesystem::temp_directory_path() / ("cli_terminal_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_firmware = (m_folder / "fw.img").string();
        std::ofstream(m_firmware, std::ios::binary) << std::string(300000, 'f');
    }
    void TearDown() override {
        FleetTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    Fd openFile(const std::string& name, int flags) const {
        return Fd(::open((m_folder / name).c_str(), flags | O_CLOEXEC, 0600));
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(m_folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> upgradeArgs() const {
        return {TANDREL_CLI_BINARY, "--adapter", kAdapter, "upgrade", m_firmware};
    }
    // The cameras whose device reports progress slowly: 10 steps, a second apart.
    void makeSlow(int camera) {
        m_fleet.withCamera(camera, [](sim::Camera& c) {
            c.tcpFaults.progressSequence = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
            c.tcpFaults.progressIntervalMs = 1000;
        });
    }
    bool fileArrived(int camera) {
        const auto files = m_fleet.tcp(camera)->log().files;
        return !files.empty() && files[0].complete;
    }

    std::filesystem::path m_folder;
    std::string m_firmware;
};

// ^C, SIGTERM and SIGHUP stop a run alike; the exit status names the signal.
struct StopSignal {
    const char* name;
    int signal;
    int status;
};

class CliStopSignal : public CliTerminal, public ::testing::WithParamInterface<StopSignal> {};

INSTANTIATE_TEST_SUITE_P(Signals, CliStopSignal,
                         ::testing::Values(StopSignal{"Int", SIGINT, 130},
                                           StopSignal{"Term", SIGTERM, 143},
                                           StopSignal{"Hup", SIGHUP, 129}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CliStopSignal, InterruptAbandonsTransfersAndPrintsTheFinishedRows) {
    addCameras(3);
    makeSlow(1);
    makeSlow(2);
    startFleet();
    const Fd in(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const Fd out = openFile("out", O_WRONLY | O_CREAT | O_TRUNC);
    const Fd err = openFile("err", O_WRONLY | O_CREAT | O_TRUNC);
    ChildProcess cli(upgradeArgs(), in.get(), out.get(), err.get());
    ASSERT_TRUE(cli.started());

    // The first camera is done and restarted; the other two hold the whole file and are
    // still flashing.
    ASSERT_TRUE(test::waitFor(
        [&] { return m_fleet.tcp(0)->log().restarts == 1 && fileArrived(1) && fileArrived(2); },
        20s));
    cli.signal(GetParam().signal);
    // A hang guard only: giving up two transfers takes a logout each, not their 10 s.
    const auto status = cli.wait(15s);
    ASSERT_TRUE(status) << "still running after the signal";
    EXPECT_EQ(*status, GetParam().status);

    const std::string printed = fileText("out");
    EXPECT_THAT(printed,
                HasSubstr("00:12:31:00:00:01\tV5.2.1.20240611\t2024-06-11\t设备升级\t升级成功"));
    EXPECT_THAT(printed, Not(HasSubstr("00:12:31:00:00:02")));
    EXPECT_THAT(printed, Not(HasSubstr("00:12:31:00:00:03")));
    EXPECT_THAT(fileText("err"), HasSubstr("interrupted; 1 of 3 devices finished"));
    for (int camera : {1, 2}) {
        EXPECT_TRUE(test::waitFor([&] { return m_fleet.tcp(camera)->log().logouts >= 1; }))
            << camera << ": the session was left without a logout";
        EXPECT_EQ(m_fleet.tcp(camera)->log().restarts, 0) << camera;
    }
}

TEST_F(CliTerminal, ProgressOnlyWhenStandardErrorIsATerminal) {
    addCameras(2);
    startFleet();
    const Fd in(::open("/dev/null", O_RDONLY | O_CLOEXEC));

    auto terminal = test::PseudoTerminal::open();
    ASSERT_TRUE(terminal);
    const Fd out = openFile("out", O_WRONLY | O_CREAT | O_TRUNC);
    std::string drawn;
    {
        ChildProcess cli(upgradeArgs(), in.get(), out.get(), terminal->terminal.get());
        ASSERT_TRUE(cli.started());
        // Read while it runs, so a full terminal buffer never holds the child up.
        std::optional<int> status;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!status && std::chrono::steady_clock::now() < end) {
            drawn += test::readAvailable(terminal->controller.get(), 50ms);
            status = cli.wait(0ms);
        }
        drawn += test::readAvailable(terminal->controller.get(), 0ms);
        ASSERT_EQ(status, 0) << drawn;
    }
    EXPECT_THAT(drawn, HasSubstr("2/2 devices done, 585.9 KiB of 585.9 KiB sent"));
    EXPECT_THAT(drawn, HasSubstr("\r\033[K"));  // erased before the table is printed
    EXPECT_THAT(fileText("out"), Not(HasSubstr("devices done")));

    const Fd err = openFile("err", O_WRONLY | O_CREAT | O_TRUNC);
    ChildProcess piped(upgradeArgs(), in.get(), out.get(), err.get());
    ASSERT_TRUE(piped.started());
    ASSERT_EQ(piped.wait(30s), 0);
    EXPECT_EQ(fileText("err"), "");
}

}  // namespace
}  // namespace tandrel
