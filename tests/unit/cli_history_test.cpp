/*
 * Runs the CLI's `history` verb against a prepared `runs.jsonl` placed under a temporary
 * `XDG_STATE_HOME`. The fixture writes the file before each test and removes the folder
 * afterwards. The tests check that each device of each run becomes one printed row and that a line
 * which is not JSON is reported on standard error with its line number. They also check that
 * `--last` and `--csv` pick runs and format, and that a missing record gives an empty listing with
 * exit status 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli_runner.h"

using tandrel::test::CliResult;
using tandrel::test::runCli;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

namespace {

const char* const kRuns =
    R"({"time":"2026-12-13T08:00:00Z","front_end":"cli","command":"set-sn --start A1","devices":[{"mac":"00:12:31:00:00:01","serial":"S1","ip":"192.168.1.31","changes":[{"field":"serial","old":"S1","new":"A1"}],"status":"succeeded","status_text":"成功"},{"mac":"00:12:31:00:00:02","serial":"S2","ip":"192.168.1.32","changes":[],"status":"failed","status_text":"失败"}]}
not a record
{"time":"2026-12-13T09:00:00Z","front_end":"window","command":"reboot","devices":[{"mac":"00:12:31:00:00:03","serial":"S3","ip":"192.168.1.33","changes":[],"status":"unverified","status_text":"已发送"}]}
)";

}  // namespace

// A state folder of the test's own holding a prepared runs.jsonl.
class CliHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing one folder.
        m_state = fs::temp_directory_path() / ("tandrel-history-" + std::to_string(::getpid()));
        // Clears whatever an earlier interrupted run left, so the file holds exactly `kRuns`.
        fs::remove_all(m_state);
        fs::create_directories(m_state / "tandrel");
        // The record is read from `tandrel/runs.jsonl` inside the state folder. `setenv` with
        // overwrite 1 points `XDG_STATE_HOME` here even if the variable is already set.
        std::ofstream(m_state / "tandrel" / "runs.jsonl") << kRuns;
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(m_state); }

    fs::path m_state;
};

// Row cells are time, command, MAC, IP, changes and status text. A change is shown as "field: old
// → new".
TEST_F(CliHistory, ListsEveryDeviceOfEveryRunAndNotesBadLines) {
    const CliResult r = runCli({"history"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = tandrel::test::printedRows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2026-12-13T08:00:00Z", "set-sn --start A1",
                                                 "00:12:31:00:00:01", "192.168.1.31",
                                                 "serial: S1 → A1", "成功"}));
    EXPECT_EQ(rows[1].at(2), "00:12:31:00:00:02");
    EXPECT_EQ(rows[1].at(5), "失败");
    EXPECT_EQ(rows[2].at(1), "reboot");
    // The bad second line is named on standard error while the good lines are still listed.
    EXPECT_THAT(r.err, HasSubstr("第2行"));
}

// `--last 1` keeps only the latest run, the reboot record that ends the file.
TEST_F(CliHistory, LastAndCsvChooseRunsAndFormat) {
    const CliResult last = runCli({"history", "--last", "1"});
    ASSERT_EQ(last.status, 0) << last.err;
    const auto rows = tandrel::test::printedRows(last.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(1), "reboot");

    // `--csv` is accepted both before and after the verb name.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"history", "--csv"}, {"--csv", "history"}}) {
        const CliResult csv = runCli(args);
        ASSERT_EQ(csv.status, 0) << csv.err;
        // CSV output begins with the UTF-8 byte order mark.
        EXPECT_THAT(csv.out, StartsWith("\xEF\xBB\xBF")) << args.front();
        EXPECT_THAT(csv.out, HasSubstr("2026-12-13T09:00:00Z,reboot,00:12:31:00:00:03"));
    }
}

// With the `tandrel` folder gone there is no record file at all. That is not an error: exit status
// 0, no rows, nothing on standard error.
TEST_F(CliHistory, NoRecordIsAnEmptyListing) {
    fs::remove_all(m_state / "tandrel");
    const CliResult r = runCli({"history"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(tandrel::test::printedRows(r.out).empty());
    EXPECT_TRUE(r.err.empty()) << r.err;
}
