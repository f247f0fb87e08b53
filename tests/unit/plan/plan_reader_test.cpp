/*
 * Tests the plan reader on its own. The CSV cases cover the byte order mark, CRLF line ends,
 * quoted commas and line breaks, blank rows and cells, and header names given by key or by name.
 * The JSON form must give the same rows. Other tests check that the parameter keys are distinct,
 * and cover line labels, choosing a format, and reading files with a size limit. Rows are compared
 * as whole PlanRow values, so any field the reader sets unexpectedly fails the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/params/param_table.h"
#include "core/plan/plan_reader.h"
#include "core/plan/plan_texts.h"

namespace tandrel {
namespace {

std::string problemsText(const std::vector<PlanProblem>& problems) {
    std::string text;
    for (const PlanProblem& problem : problems) {
        text += std::to_string(problem.line) + ": " + sourceText(problem.text) + "\n";
    }
    return text;
}

// Turns a parameter key into its table index so the expected PlanParam entries below can be built.
int param(std::string_view key) {
    return *findParamByName(key);
}

TEST(PlanCsv, ReadsQuotesLineBreaksEmptyCellsAndTheByteOrderMark) {
    const std::string csv =
        "\xEF\xBB\xBF"
        "MAC , ip,mask,gateway,dhcp,new_serial,mirror,主码流分辨率\r\n"
        "00:11:22:33:44:01,192.168.1.21,,,no,\"SN, first\",启用,\r\n"
        "\r\n"
        "00:11:22:33:44:02,,,,,\"two\r\nlines \"\"quoted\"\"\",,1\r\n"
        "00:11:22:33:44:03,  ,255.255.0.0,0.0.0.0,YES,,0,\r\n";
    const PlanRead read = readPlanCsv(csv);
    ASSERT_TRUE(read.ok()) << problemsText(read.problems);
    EXPECT_EQ(read.plan.keyKind, PlanKeyKind::Mac);
    // The header "MAC " is matched after trimming and ignoring case, and a column given by its
    // Chinese name is stored under its key.
    EXPECT_EQ(read.plan.columns,
              (std::vector<std::string>{"mac", "ip", "mask", "gateway", "dhcp", "new_serial",
                                        "mirror", "main_stream_resolution"}));
    ASSERT_EQ(read.plan.rows.size(), 3u);

    // Fields left default stay unset: the empty mask and gateway cells give no value, and the
    // quoted comma is kept inside the serial.
    PlanRow first;
    first.line = 2;
    first.key = "00:11:22:33:44:01";
    first.ip = "192.168.1.21";
    first.dhcp = false;
    first.newSerial = "SN, first";
    first.params = {{param("mirror"), "启用"}};
    EXPECT_EQ(read.plan.rows[0], first);

    // The blank line is skipped; the record spanning lines 4 and 5 is reported at line 4.
    PlanRow second;
    second.line = 4;
    second.key = "00:11:22:33:44:02";
    second.newSerial = "two\r\nlines \"quoted\"";
    second.params = {{param("main_stream_resolution"), "1"}};
    EXPECT_EQ(read.plan.rows[1], second);

    // Blank cells leave the value unchanged; 0.0.0.0 is a value (no gateway).
    PlanRow third;
    third.line = 6;
    third.key = "00:11:22:33:44:03";
    third.mask = "255.255.0.0";
    third.gateway = "0.0.0.0";
    third.dhcp = true;
    third.params = {{param("mirror"), "0"}};
    EXPECT_EQ(read.plan.rows[2], third);
}

TEST(PlanCsv, SerialKeyAndEveryParameterByKeyOrChineseName) {
    std::string header = "serial";
    std::string values = "CAM-7";
    // Alternating key and name covers both lookups for every entry, and the params must come back
    // in column order with entry equal to the table index.
    for (std::size_t i = 0; i < ParamTable().size(); ++i) {
        const ParamEntry& entry = ParamTable()[i];
        header += "," + std::string(i % 2 == 0 ? entry.key : entry.name);
        values += ",0";
    }
    const PlanRead read = readPlanCsv(header + "\n" + values + "\n");
    ASSERT_TRUE(read.ok()) << problemsText(read.problems);
    EXPECT_EQ(read.plan.keyKind, PlanKeyKind::Serial);
    ASSERT_EQ(read.plan.rows.size(), 1u);
    ASSERT_EQ(read.plan.rows[0].params.size(), ParamTable().size());
    for (std::size_t i = 0; i < ParamTable().size(); ++i) {
        EXPECT_EQ(read.plan.rows[0].params[i].entry, static_cast<int>(i));
    }
}

TEST(ParamKeys, EveryEntryHasADistinctAsciiKeyFoundLikeItsName) {
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < ParamTable().size(); ++i) {
        const ParamEntry& entry = ParamTable()[i];
        ASSERT_FALSE(entry.key.empty()) << entry.name;
        for (const char c : entry.key) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << entry.key;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), entry.key), 0) << entry.key;
        keys.push_back(entry.key);
        EXPECT_EQ(findParamByName(entry.key), static_cast<int>(i));
        EXPECT_EQ(findParamByName(entry.name), static_cast<int>(i));
        EXPECT_EQ(findParamEntry(entry.key), static_cast<int>(i));
    }
    // Values may be given by index, but column names may not.
    EXPECT_EQ(findParamByName("3"), std::nullopt);  // an index is no column name
}

// Each row takes the line where its object opens (2, 4, 5). A null or "" member counts as blank,
// dhcp accepts a boolean or "yes", and the number 1 becomes the text "1". Columns collect each
// object's new members sorted by spelling, so the Chinese-named one comes after the ASCII names
// and the third object adds gateway and mask.
TEST(PlanJson, ReadsTheSameRowsAsTheCsvForm) {
    const std::string json = R"([
  {"mac": "00:11:22:33:44:01", "ip": "192.168.1.21", "dhcp": false,
   "new_serial": "SN, first", "mirror": "启用", "主码流分辨率": null},
  {"mac": "00:11:22:33:44:02", "ip": "", "main_stream_resolution": 1},
  {"mac": "00:11:22:33:44:03", "mask": "255.255.0.0", "gateway": "0.0.0.0", "dhcp": "yes"}
])";
    const PlanRead read = readPlanJson(json);
    ASSERT_TRUE(read.ok()) << problemsText(read.problems);
    ASSERT_EQ(read.plan.rows.size(), 3u);
    const PlanRow& first = read.plan.rows[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.ip, "192.168.1.21");
    EXPECT_EQ(first.dhcp, false);
    EXPECT_EQ(first.newSerial, "SN, first");
    EXPECT_EQ(first.params, (std::vector<PlanParam>{{param("mirror"), "启用"}}));
    const PlanRow& second = read.plan.rows[1];
    EXPECT_EQ(second.line, 4);
    EXPECT_EQ(second.ip, std::nullopt);
    EXPECT_EQ(second.params, (std::vector<PlanParam>{{param("main_stream_resolution"), "1"}}));
    EXPECT_EQ(read.plan.rows[2].line, 5);
    EXPECT_EQ(read.plan.rows[2].dhcp, true);
    EXPECT_EQ(read.plan.rows[2].gateway, "0.0.0.0");
    EXPECT_EQ(read.plan.columns,
              (std::vector<std::string>{"dhcp", "ip", "mac", "mirror", "new_serial",
                                        "main_stream_resolution", "gateway", "mask"}));
}

TEST(PlanProblemLabel, NamesTheLineOrNothingForTheWholeFile) {
    EXPECT_EQ(sourceText(planLineLabel({12, plan_text::kNoRows})), "第12行：");
    EXPECT_TRUE(planLineLabel({0, plan_text::kNoRows}).empty());
}

// A known extension wins, ignoring case. Otherwise the content decides: after the byte order mark
// and spaces, a leading '[' gave JSON and "mac,ip" gave CSV.
TEST(PlanFile, FormatByExtensionElseByContent) {
    EXPECT_EQ(planFormatFor("site.JSON", "mac\n"), PlanFormat::Json);
    EXPECT_EQ(planFormatFor("site.csv", "[{}]"), PlanFormat::Csv);
    EXPECT_EQ(planFormatFor("site.txt", "\xEF\xBB\xBF \n [{\"mac\":\"x\"}]"), PlanFormat::Json);
    EXPECT_EQ(planFormatFor("site", "mac,ip\n"), PlanFormat::Csv);
}

TEST(PlanFile, ReadsAFileAndRefusesAMissingOrOversizedOne) {
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/plan_reader_test.csv";
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(path, std::ios::binary) << "mac,ip\n00:11:22:33:44:01,10.0.0.9\n";
    const PlanRead read = readPlanFile(path);
    ASSERT_TRUE(read.ok()) << problemsText(read.problems);
    EXPECT_EQ(read.plan.rows.at(0).ip, "10.0.0.9");

    const PlanRead missing = readPlanFile(dir + "/no_such_plan.csv");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0].line, 0);
    EXPECT_NE(sourceText(missing.problems[0].text).find("no_such_plan.csv"), std::string::npos);

    const std::string big = dir + "/plan_reader_big.csv";
    // One byte over kMaxPlanFileBytes is enough to be refused.
    std::ofstream(big, std::ios::binary) << std::string(kMaxPlanFileBytes + 1, '#');
    const PlanRead tooLarge = readPlanFile(big);
    ASSERT_EQ(tooLarge.problems.size(), 1u);
    EXPECT_STREQ(tooLarge.problems[0].text.id(), plan_text::kFileTooLarge);
}

}  // namespace
}  // namespace tandrel
