/*
 * Checks that each run becomes one JSON line that reads back equal, and that lines are appended to
 * a runs file in a record folder. A full file is moved aside and only one older file is kept, and
 * reading joins both files oldest first while skipping broken lines with a note. Write failures
 * come back as UiText values, not exceptions. The default folder and the TSV and CSV history
 * listing are checked too.
 */
#include <gtest/gtest.h>
#include <json/reader.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/record/history_listing.h"
#include "core/record/record_reader.h"
#include "core/record/record_texts.h"
#include "core/record/record_writer.h"
#include "plan_test_support.h"

namespace tandrel {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class RunRecordFiles : public ::testing::Test {
  protected:
    // Each test gets a folder named after itself, emptied first so leftovers from an earlier run
    // cannot add lines.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::path(::testing::TempDir()) / "tandrel_runs" / info->name();
        fs::remove_all(m_folder);
    }
    void TearDown() override {
        std::error_code ignored;
        // Write permission is restored first so remove_all can empty the folder the read-only test
        // leaves behind; errors are ignored because some tests never create the folder.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_folder, ignored);
    }
    const fs::path& folder() const { return m_folder; }

  private:
    fs::path m_folder;
};

// The time, MAC suffix and command all depend on number, so samples compare unequal; for number 3
// the time is 1'800'000'003 seconds after the epoch, which the first test pins to its ISO text.
RunRecord sampleRun(int number) {
    const FoundDevice device =
        test::planDevice("00:11:22:33:44:0" + std::to_string(number % 10), "192.168.1.11");
    RunRecord run{isoUtcTime(std::chrono::system_clock::time_point{} +
                             std::chrono::seconds(1'800'000'000 + number)),
                  std::string(kFrontEndCli),
                  "plan apply site," + std::to_string(number) + ".csv",
                  {}};
    run.devices.push_back(
        runDeviceOf(device, RowStatus::succeeded("设置成功"),
                    {{"ip", "192.168.1.11", "192.168.1.50"}, {"mirror", "", "启用"}}));
    run.devices.push_back(runDeviceOf(device, RowStatus::failed("设置失败\n原因：超时"), {}));
    return run;
}

std::vector<std::string> linesOf(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

TEST(RunRecordLine, IsOneJsonObjectPerLineThatReadsBackUnchanged) {
    const RunRecord run = sampleRun(3);
    const std::string line = runRecordLine(run);
    // A status text holds a newline, yet the record stays on one line and reads back equal, so
    // that newline must be escaped inside the JSON.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(parseRunRecordLine(line), run);
    EXPECT_EQ(run.time, "2027-01-15T08:00:03Z");

    Json::Value root;
    std::istringstream in(line);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr));
    EXPECT_EQ(root["front_end"].asString(), "cli");
    EXPECT_EQ(root["devices"][0]["status"].asString(), "succeeded");
    EXPECT_EQ(root["devices"][0]["changes"][1]["new"].asString(), "启用");
    EXPECT_EQ(root["devices"][1]["status_text"].asString(), "设置失败\n原因：超时");
}

TEST(RunRecordLine, RefusesWhatIsNoRecord) {
    // Each case is refused: empty text, cut-off JSON, a non-object, devices that are not a list or
    // hold non-objects, changes that is not a list, and trailing text. An unknown field is
    // accepted.
    for (const char* bad : {"", "{", "[]", "7", R"({"devices": 3})", R"({"devices": [5]})",
                            R"({"devices": [{"changes": {}}]})", R"({"time": "x"} trailing)"}) {
        EXPECT_EQ(parseRunRecordLine(bad), std::nullopt) << bad;
    }
    EXPECT_TRUE(parseRunRecordLine(R"({"time": "t", "unknown": [1]})"));
}

TEST_F(RunRecordFiles, AppendsOneLinePerRunAndReadsThemBackOldestFirst) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(appendRunRecord(sampleRun(i), folder()), std::nullopt);
    EXPECT_EQ(linesOf(folder() / kRunsFileName).size(), 3u);
    const RunHistory history = readRunHistory(folder());
    EXPECT_TRUE(history.notes.empty());
    EXPECT_EQ(history.runs, (std::vector<RunRecord>{sampleRun(0), sampleRun(1), sampleRun(2)}));
}

TEST_F(RunRecordFiles, MovesAFullFileAsideAndKeepsOneOldFile) {
    // The extra byte is the newline after each line.
    const std::size_t lineSize = runRecordLine(sampleRun(0)).size() + 1;
    const std::uintmax_t cap = 3 * lineSize;  // three runs fit a file exactly
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(appendRunRecord(sampleRun(i), folder(), cap), std::nullopt);
    // 0-2 filled the first file, 3-5 the second, 6-7 the third: the first is gone.
    EXPECT_EQ(linesOf(folder() / kOldRunsFileName).size(), 3u);
    EXPECT_EQ(linesOf(folder() / kRunsFileName).size(), 2u);
    EXPECT_LE(fs::file_size(folder() / kRunsFileName), cap);
    EXPECT_LE(fs::file_size(folder() / kOldRunsFileName), cap);
    // Reading joins the old file, then the current one, which gives runs 3 to 7; lastRuns keeps
    // the newest count and returns all five when asked for more.
    const RunHistory history = readRunHistory(folder());
    ASSERT_EQ(history.runs.size(), 5u);
    EXPECT_EQ(history.runs.front(), sampleRun(3));
    EXPECT_EQ(history.runs.back(), sampleRun(7));
    EXPECT_EQ(lastRuns(history.runs, 2), (std::vector<RunRecord>{sampleRun(6), sampleRun(7)}));
    EXPECT_EQ(lastRuns(history.runs, 50).size(), 5u);
}

TEST_F(RunRecordFiles, ALineLongerThanTheCapGetsAFileOfItsOwn) {
    // A 10-byte cap is smaller than any line, yet the first line still goes into the empty file;
    // the second append moves that file aside first.
    ASSERT_EQ(appendRunRecord(sampleRun(0), folder(), 10), std::nullopt);
    ASSERT_EQ(appendRunRecord(sampleRun(1), folder(), 10), std::nullopt);
    EXPECT_EQ(linesOf(folder() / kOldRunsFileName).size(), 1u);
    EXPECT_EQ(linesOf(folder() / kRunsFileName).size(), 1u);
}

TEST_F(RunRecordFiles, AFolderThatCannotBeMadeIsReportedNotThrown) {
    fs::create_directories(folder());
    const fs::path file = folder() / "plain_file";
    std::ofstream(file) << "x";
    // The target's parent is a regular file, so the folder cannot be made; the error's text names
    // that path.
    const auto error = appendRunRecord(sampleRun(0), file / "tandrel");
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->id(), record_text::kWriteFailed);
    EXPECT_NE(sourceText(*error).find("plain_file"), std::string::npos);
    EXPECT_EQ(appendRunRecord(sampleRun(0), fs::path()), UiText(record_text::kNoFolder));
}

TEST_F(RunRecordFiles, AReadOnlyStateFolderIsReportedNotThrown) {
    // Root ignores the missing write bit, so the check cannot hold there.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder anyway";
    fs::create_directories(folder());
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto error = appendRunRecord(sampleRun(0), folder());
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->id(), record_text::kWriteFailed);
    EXPECT_FALSE(fs::exists(folder() / kRunsFileName));
}

TEST_F(RunRecordFiles, ReaderSkipsABrokenLineWithANote) {
    fs::create_directories(folder());
    std::ofstream(folder() / kRunsFileName)
        << runRecordLine(sampleRun(1)) << "\n"
        << "not json\n"
        << runRecordLine(sampleRun(2)).substr(0, 40) << "\n"  // cut off by a full disk
        << "\n"
        << runRecordLine(sampleRun(3)) << "\r\n";
    const RunHistory history = readRunHistory(folder());
    EXPECT_EQ(history.runs, (std::vector<RunRecord>{sampleRun(1), sampleRun(3)}));
    ASSERT_EQ(history.notes.size(), 2u);
    EXPECT_STREQ(history.notes[0].id(), record_text::kLineSkipped);
    EXPECT_EQ(history.notes[0].args().at(1).value, "2");
    EXPECT_EQ(history.notes[1].args().at(1).value, "3");
}

TEST_F(RunRecordFiles, NoRecordYetIsAnEmptyHistory) {
    const RunHistory history = readRunHistory(folder());
    EXPECT_TRUE(history.runs.empty());
    EXPECT_TRUE(history.notes.empty());
}

TEST(RecordFolder, FollowsXdgStateHomeElseHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    // These are copied before setenv because setenv may invalidate the pointers that getenv
    // returned.
    const std::string state = savedState ? savedState : "";
    const std::string home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/site", 1);
    ::setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(defaultRecordFolder(), fs::path("/var/state/tandrel"));
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    EXPECT_EQ(defaultRecordFolder(), fs::path("/home/site/.local/state/tandrel"));
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(defaultRecordFolder(), fs::path("/home/site/.local/state/tandrel"));
    ::unsetenv("HOME");
    EXPECT_EQ(defaultRecordFolder(), fs::path());
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
    if (savedState) ::setenv("XDG_STATE_HOME", state.c_str(), 1);
}

// formatHistory renders each UiText through this callback, so the expected strings below are the
// source texts.
std::string source(const UiText& text) {
    return sourceText(text);
}

TEST(HistoryListing, OneLinePerDevicePerRun) {
    RunRecord empty{"2027-01-01T00:00:00Z", "window", "ip apply", {}};
    // Each device of each run gives one line, and a run without devices still gives a line with
    // empty device cells. An empty old value prints as a bare arrow, and a status holding a
    // newline is quoted.
    const std::string tsv = formatHistory({sampleRun(1), empty}, HistoryFormat::Tsv, source);
    EXPECT_EQ(tsv,
              "时间\t命令\tMac地址\tIP地址\t修改\t状态\n"
              "2027-01-15T08:00:01Z\tplan apply site,1.csv\t00:11:22:33:44:01\t192.168.1.11\t"
              "ip: 192.168.1.11 → 192.168.1.50; mirror: → 启用\t设置成功\n"
              "2027-01-15T08:00:01Z\tplan apply site,1.csv\t00:11:22:33:44:01\t192.168.1.11\t"
              "\t\"设置失败\n原因：超时\"\n"
              "2027-01-01T00:00:00Z\tip apply\t\t\t\t\n");
    // In CSV the comma inside the command forces quotes around that field.
    const std::string csv = formatHistory({sampleRun(1)}, HistoryFormat::Csv, source);
    EXPECT_NE(csv.find("\"plan apply site,1.csv\""), std::string::npos) << csv;
}

}  // namespace
}  // namespace tandrel
