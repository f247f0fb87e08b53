/*
 * Runs the tool's telnet pre-check against a simulated camera console and checks the code it
 * returns. In the parameterised suite, each case's fault setter is applied to the camera through
 * the fixture's configure hook. The dialogue tests read the console's log of received lines, or
 * change the kernel command line the console reports, and compare the pre-check's answer.
 */
#include <gtest/gtest.h>

#include "core/maintenance/telnet_precheck.h"
#include "tcp_test_support.h"

namespace tandrel {
namespace {

struct ConsoleCase {
    const char* name;
    void (*faults)(sim::TcpFaults&);
    int code;
    friend void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }
};

class SimTelnet : public testing::SimCameraTest, public ::testing::WithParamInterface<ConsoleCase> {
  protected:
    // Applies the case's setter to the camera's TCP fault flags. The Healthy setter changes
    // nothing, so that case sees an unaltered console.
    void configure(sim::Camera& camera) override { GetParam().faults(camera.tcpFaults); }
};

// The simulated console against the tool's own pre-check.
TEST_P(SimTelnet, PrecheckOutcome) {
    TelnetLimits limits;
    // Bounds each exchange at 300 ms, so cases where the console stays quiet end quickly.
    limits.exchangeLimit = std::chrono::milliseconds(300);
    EXPECT_EQ(TelnetPrecheck(kAddress, limits), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SimTelnet,
    ::testing::Values(
        ConsoleCase{"Healthy", [](sim::TcpFaults&) {}, kTelnetUpgradeFlagFound},
        ConsoleCase{"Refused", [](sim::TcpFaults& f) { f.telnetRefused = true; },
                    kTelnetNoConnection},
        ConsoleCase{"NoBanner", [](sim::TcpFaults& f) { f.telnetNoBanner = true; },
                    kTelnetNoBanner},
        ConsoleCase{"NoUpgradeFlag", [](sim::TcpFaults& f) { f.telnetNoUpgradeFlag = true; },
                    kTelnetNoUpgradeFlag},
        ConsoleCase{"Silent", [](sim::TcpFaults& f) { f.telnetSilent = true; }, kTelnetSilent}),
    [](const auto& info) { return std::string(info.param.name); });

class SimTelnetDialogue : public testing::SimCameraTest {};

TEST_F(SimTelnetDialogue, SeesTheLoginAndTheCommand) {
    EXPECT_EQ(TelnetPrecheck(kAddress), kTelnetUpgradeFlagFound);
    // Polls until the console has logged three lines instead of reading its log once right after
    // the call.
    EXPECT_TRUE(testing::waitFor([&] { return cameraLog().telnetLines.size() == 3; }));
    EXPECT_EQ(cameraLog().telnetLines,
              (std::vector<std::string>{"root", "vastrelomi", "cat /proc/cmdline"}));
}

TEST_F(SimTelnetDialogue, AnswersFromTheConfiguredCommandLine) {
    // The same healthy console, reporting a command line without the flag the pre-check looks for,
    // yields kTelnetNoUpgradeFlag.
    withCamera([](sim::Camera& c) { c.kernelCmdline = "mem=64M console=ttyAMA0"; });
    EXPECT_EQ(TelnetPrecheck(kAddress), kTelnetNoUpgradeFlag);
}

}  // namespace
}  // namespace tandrel
