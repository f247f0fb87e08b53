/*
 * Tests the CLI's plan check against two simulated cameras. Each case writes a CSV plan to a
 * temporary file, runs the check and compares standard output, standard error and the exit status.
 * The exit status is 0 when every row's device is found, 1 when some row's device is not found,
 * and 2 for a problem in the file or against the devices. The fixture's responder log shows
 * whether the CLI searched, and every case checks that no command other than the search was sent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli_runner.h"
#include "protocol/codes.h"
#include "sim_fixture.h"

using namespace tandrel;
using tandrel::test::CliResult;
using tandrel::test::FleetTest;
using tandrel::test::runCli;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// plan check against two simulated cameras (127.0.1.1 and 127.0.1.2, MACs ending :01 and :02).
class CliPlanCheck : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(2);
        startFleet(false);
        // The process id in the name keeps test processes that run at the same time from sharing
        // one plan file.
        m_plan =
            fs::temp_directory_path() / ("tandrel-plan-" + std::to_string(::getpid()) + ".csv");
    }
    void TearDown() override {
        fs::remove(m_plan);
        FleetTest::TearDown();
    }
    CliResult check(const std::string& planText) {
        // The temporary stream truncates any earlier plan, then flushes and closes at the end of
        // this statement, so the CLI reads the complete new text.
        std::ofstream(m_plan) << planText;
        return runCli({"--adapter", kAdapter, "plan", "check", m_plan.string()});
    }
    // Every command the cameras received other than the search.
    std::vector<std::uint32_t> sentBeyondSearch() {
        std::vector<std::uint32_t> commands;
        // The check may search for the devices, so only commands other than the search count as
        // something sent.
        for (const auto& entry : responder().log())
            if (entry.cmd() != udp::kSearch) commands.push_back(entry.cmd());
        return commands;
    }

    fs::path m_plan;
};

TEST_F(CliPlanCheck, ListsEachRowsDeviceAndChangesWithoutSending) {
    const CliResult r = check(
        "mac,ip,mask,new_serial,mirror\n"
        "00-12-31-00-00-01,127.0.1.50,255.255.255.0,LOBBY-01,1\n"
        "00:12:31:99:99:99,127.0.1.60,,,\n");
    // Status 1 because the third line's MAC matches neither camera.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines{
        "2\t00:12:31:00:00:01\t127.0.1.1\tmirror: → 启用; serial: SN000001 → LOBBY-01; "
        "ip: 127.0.1.1 → 127.0.1.50; mask: → 255.255.255.0",
        "3\t未找到\t\tip: → 127.0.1.60",
    };
    std::istringstream out(r.out);
    std::vector<std::string> printed;
    for (std::string line; std::getline(out, line);) printed.push_back(line);
    EXPECT_EQ(printed, lines) << r.out;
    EXPECT_TRUE(sentBeyondSearch().empty());
    // The cameras still hold their old address and serial, so the check changed nothing on them.
    EXPECT_EQ(camera(0).record.ip(), "127.0.1.1");
    EXPECT_EQ(camera(0).record.serial(), "SN000001");
}

TEST_F(CliPlanCheck, EveryRowFoundIsSuccess) {
    const CliResult r = check("serial,new_serial\nSN000002,GATE-02\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2\t00:12:31:00:00:02\t127.0.1.2\tserial: SN000002 → GATE-02\n");
    EXPECT_TRUE(sentBeyondSearch().empty());
}

// A file's own problems come before any search; problems against the devices after it. Either
// way each is printed with its line, the status is 2 and nothing is sent.
TEST_F(CliPlanCheck, ProblemsPrintWithTheirLinesAndExitTwo) {
    struct Case {
        const char* name;
        const char* plan;
        std::vector<const char*> expected;
        bool searched;
    };
    const std::vector<Case> cases{
        {"malformed rows",
         "mac,ip,dhcp\n00:12:31:00:00:01,127.0.1.50,maybe\n00:12:31:00:00:02,127.0.1.51\n",
         {"第2行：dhcp的值只能是yes或no：maybe", "第3行：本行有2个字段，表头有3个"},
         false},
        {"unknown column", "mac,colour\n00:12:31:00:00:01,red\n", {"未知的列：colour"}, false},
        {"bad address",
         "mac,ip\n00:12:31:00:00:01,1.2.3\n",
         {"第2行：IP地址格式错误：1.2.3"},
         true},
        {"address held by another camera",
         "mac,ip,mask\n00:12:31:00:00:01,127.0.1.2,255.255.255.0\n",
         {"第2行：IP地址127.0.1.2已被设备"},
         true},
    };
    for (const Case& c : cases) {
        // Clearing the log between cases lets the searched flag below reflect only this case.
        responder().clearLog();
        const CliResult r = check(c.plan);
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.name << ": " << r.out;
        for (const char* text : c.expected) EXPECT_THAT(r.err, HasSubstr(text)) << c.name;
        // File problems stop the check before any search, while an address problem needs the
        // search results first.
        EXPECT_EQ(!responder().log().empty(), c.searched) << c.name;
        EXPECT_TRUE(sentBeyondSearch().empty()) << c.name;
    }
}
