/*
 * Tests the run record the CLI writes for runs that change devices. The fixture gives each test
 * process its own state folder through XDG_STATE_HOME. Each test then reads runs.jsonl under its
 * tandrel subfolder and parses the line with parseRunRecordLine. A changing run appends one line
 * holding the front end, the command text and, for each device, its MAC, serial, old and new
 * values and status. Read-only runs and --no-record leave no file. A record that cannot be written
 * is reported on standard error without changing the exit status or the printed rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "core/record/run_record.h"
#include "sim_fixture.h"

using namespace tandrel;
using tandrel::test::CliResult;
using tandrel::test::FleetTest;
using tandrel::test::runCli;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// A missing file yields an empty vector, because the stream fails to open and the first getline
// ends the loop.
std::vector<std::string> fileLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Runs of the CLI against two simulated cameras, with the state folder in a folder of the test.
class CliRunRecord : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(2);
        startFleet(false);
        m_state = fs::temp_directory_path() / ("tandrel-record-" + std::to_string(::getpid()));
        // Clearing first removes anything a previous process with the same id left behind, so line
        // counts start from an empty folder.
        fs::remove_all(m_state);
        fs::create_directories(m_state);
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error-code overloads keep teardown from throwing when permissions or removal fail.
        fs::permissions(m_state, fs::perms::owner_all, ignored);
        fs::remove_all(m_state, ignored);
        FleetTest::TearDown();
    }
    fs::path runsFile() const { return m_state / "tandrel" / "runs.jsonl"; }

    fs::path m_state;
};

TEST_F(CliRunRecord, AChangingRunAddsOneLineWithEveryDevice) {
    const std::string mac0 = camera(0).record.mac();
    const std::string mac1 = camera(1).record.mac();
    const std::string serial0 = camera(0).record.serial();
    const CliResult r = runCli({"--adapter", kAdapter, "set-sn", "--start", "LOBBY-01"});
    ASSERT_EQ(r.status, 0) << r.err;

    const auto lines = fileLines(runsFile());
    ASSERT_EQ(lines.size(), 1u);
    const auto record = parseRunRecordLine(lines.front());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->frontEnd, "cli");
    // The recorded command is the arguments after the program name, joined by single spaces.
    EXPECT_EQ(record->command, "--adapter 127.0.0.1 set-sn --start LOBBY-01");
    ASSERT_EQ(record->devices.size(), 2u);
    EXPECT_EQ(record->devices[0].mac, mac0);
    // Devices appear in the order of the cameras, so index 0 is camera 0.
    EXPECT_EQ(record->devices[1].mac, mac1);
    EXPECT_EQ(record->devices[0].serial, serial0);
    EXPECT_EQ(record->devices[0].changes,
              (std::vector<ValueChange>{{"serial", serial0, "LOBBY-01"}}));
    // The serial counts up per device: LOBBY-01 for the first camera, LOBBY-02 for the second.
    EXPECT_EQ(record->devices[1].changes.at(0).newValue, "LOBBY-02");
    EXPECT_EQ(record->devices[0].status, "succeeded");
    EXPECT_EQ(record->devices[0].statusText, "成功，已确认");
}

TEST_F(CliRunRecord, SetIpRecordsTheOldAndNewSettings) {
    const std::string ip0 = camera(0).record.ip();
    const CliResult r = runCli({"--adapter", kAdapter, "set-ip", "--start", "192.168.7.10",
                                "--mask", "255.255.255.0", "--gateway", "192.168.7.1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = fileLines(runsFile());
    ASSERT_EQ(lines.size(), 1u);
    const auto record = parseRunRecordLine(lines.front());
    ASSERT_TRUE(record);
    ASSERT_EQ(record->devices.size(), 2u);
    const auto& changes = record->devices[0].changes;
    ASSERT_FALSE(changes.empty());
    // The IP change comes first in the device's changes.
    EXPECT_EQ(changes[0], (ValueChange{"ip", ip0, "192.168.7.10"}));
    // Addresses count up from the start: .10 for the first device, .11 for the second.
    EXPECT_EQ(record->devices[1].changes.at(0).newValue, "192.168.7.11");
}

TEST_F(CliRunRecord, ReadOnlyRunsAndNoRecordWriteNothing) {
    const std::vector<std::vector<std::string>> runs{
        {"--adapter", kAdapter, "search"},
        {"--adapter", kAdapter, "--no-record", "set-sn", "--start", "SN0001"},
    };
    for (const auto& args : runs) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 0) << args.back() << ": " << r.err;
        // A search changes nothing, and --no-record suppresses the record, so neither run creates
        // the file.
        EXPECT_FALSE(fs::exists(runsFile())) << args.back();
    }
}

// The record's folder cannot be made: a file stands where it would go (so even root cannot),
// or the state folder is read-only (for an ordinary user).
TEST_F(CliRunRecord, AnUnwritableRecordIsReportedAndChangesNothingElse) {
    // A regular file named blocker makes blocker/tandrel impossible to create, whatever the user's
    // rights.
    const fs::path blocker = m_state / "blocker";
    std::ofstream(blocker) << "x";
    std::vector<fs::path> states{blocker};
    const fs::path readOnly = m_state / "read-only";
    // Root bypasses permission bits, so the read-only case only holds for an ordinary user.
    if (::geteuid() != 0) {
        fs::create_directories(readOnly);
        // Without write permission the tandrel subfolder cannot be created inside.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        states.push_back(readOnly);
    }
    for (const fs::path& state : states) {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        const CliResult r = runCli({"--adapter", kAdapter, "set-sn", "--start", "SN0001"});
        // A failed record still leaves status 0 and both rows printed; only the message on
        // standard error tells of it.
        EXPECT_EQ(r.status, 0) << state;
        EXPECT_EQ(test::printedRows(r.out).size(), 2u) << state;
        EXPECT_THAT(r.err, HasSubstr("无法写入运行记录")) << state;
        EXPECT_FALSE(fs::exists(state / "tandrel" / "runs.jsonl")) << state;
    }
}
