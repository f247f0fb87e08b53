#include <gtest/gtest.h>

#include <sstream>

#include <json/json.h>

#include "cli_output.h"
#include "cli_prompter.h"
#include "cli_rows.h"
#include "progress_line.h"
#include "row_outcome.h"
#include "verbs.h"

using namespace tandrel;
using namespace tandrel::cli;

namespace {

DeviceInfo device(const char* mac, const char* serial) {
    DeviceInfo d;
    d.setRawText(DeviceInfo::kMac, mac);
    d.setRawText(DeviceInfo::kSerial, serial);
    return d;
}

}  // namespace

TEST(CliPrompter, WithoutATerminalNothingWaitsAndNothingIsAgreed) {
    std::istringstream in("y\ny\n");  // must not be read
    std::ostringstream err;
    CliPrompter prompter(in, err, false, false);
    bool remember = true;
    EXPECT_FALSE(prompter.confirm("确定要重启设备吗？", true));
    EXPECT_FALSE(prompter.askIpConflict("1.1.1.1", "1.1.1.2", remember));
    EXPECT_FALSE(remember);
    prompter.message("导入完成");
    EXPECT_EQ(in.tellg(), 0);
    EXPECT_NE(err.str().find("确定要重启设备吗？"), std::string::npos);
    EXPECT_NE(err.str().find("导入完成\n"), std::string::npos);
}

TEST(CliPrompter, YesAnswersEverything) {
    std::istringstream in;
    std::ostringstream err;
    CliPrompter prompter(in, err, false, true);
    bool remember = true;
    EXPECT_TRUE(prompter.confirm("?", false));
    EXPECT_TRUE(prompter.askIpConflict("1.1.1.1", "1.1.1.2", remember));
    EXPECT_FALSE(remember);
}

TEST(CliPrompter, TerminalAnswersAreRead) {
    std::istringstream in("y\nn\nyes\ny\n\n");
    std::ostringstream err;
    CliPrompter prompter(in, err, true, false);
    EXPECT_TRUE(prompter.confirm("a", false));
    EXPECT_FALSE(prompter.confirm("b", false));
    bool remember = false;
    EXPECT_TRUE(prompter.askIpConflict("1.1.1.1", "1.1.1.2", remember));
    EXPECT_TRUE(remember);
    EXPECT_FALSE(prompter.confirm("c", false));  // empty line: no
    EXPECT_FALSE(prompter.confirm("d", false));  // end of input: no
}

TEST(CliRows, FindsTheFirstRecordWithTheRowsMacText) {
    const std::vector<DeviceInfo> all = {device("AA", "1"), device("BB", "2"), device("AA", "3")};
    CliRows rows(all, {all[2], all[1]});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.cellText(0, 0), "001");
    EXPECT_EQ(rows.cellText(1, 0), "002");
    DeviceInfo found;
    ASSERT_TRUE(rows.findSelectedDevice(0, found));
    EXPECT_EQ(found.serial(), "1");  // first record with MAC "AA", as the GUI's lookup does
    rows.setCellText(1, kColumnMac, "CC");
    EXPECT_FALSE(rows.findSelectedDevice(1, found));
    EXPECT_EQ(found.serial(), "1");  // unchanged on failure
    rows.setCellText(5, 7, "ignored");
    rows.setCellText(0, 8, "ignored");
    EXPECT_EQ(rows.cellText(5, 7), "");
}

struct EscapeCase {
    const char* name;
    std::string raw;
    std::string shown;
};

class CellEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(CellEscape, ControlCharactersAreShownAsEscapes) {
    EXPECT_EQ(escapeCell(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CellEscape,
    ::testing::Values(EscapeCase{"Plain", "IPC-M520 枪机", "IPC-M520 枪机"},
                      EscapeCase{"ClearScreen", "A\x1b[2J", "A\\x1b[2J"},
                      EscapeCase{"TabNewlineReturn", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
                      EscapeCase{"NulAndDel", std::string("x\0y\x7f", 4), "x\\x00y\\x7f"},
                      EscapeCase{"C1Control",
                                 "a\xc2\x9b"
                                 "2J",
                                 "a\\u009b2J"},
                      EscapeCase{"NonControlLatin", "\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
                      EscapeCase{"BackslashDoubled", "C:\\x1b", "C:\\\\x1b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintTable, AHostileCellStaysInsideItsRowAndColumn) {
    const std::vector<std::string> headers = {"序号", "产品型号", "状态"};
    const Table rows = {{"001", "M\n099\tFAKE\tROW", "成功"}, {"002", "\x1b[2J\x1b[H", "失败"}};
    std::ostringstream out;
    printTable(out, headers, rows, {true, false}, OutputFormat::Text);
    EXPECT_EQ(out.str(),
              "序号\t产品型号\t状态\n"
              "001\tM\\n099\\tFAKE\\tROW\t成功\n"
              "002\t\\x1b[2J\\x1b[H\t失败\n");

    std::ostringstream json;
    printTable(json, headers, rows, {true, false}, OutputFormat::Json);
    EXPECT_NE(json.str().find("M\\n099\\tFAKE\\tROW"), std::string::npos);  // JSON's own escapes
    EXPECT_EQ(json.str().find('\x1b'), std::string::npos);

    // CSV quotes the line break and the tabs into their cell; the terminal controls are escaped.
    std::ostringstream csv;
    printTable(csv, headers, rows, {true, false}, OutputFormat::Csv);
    EXPECT_EQ(csv.str(),
              "\xEF\xBB\xBF序号,产品型号,状态\r\n"
              "001,\"M\n099\tFAKE\tROW\",成功\r\n"
              "002,\\x1b[2J\\x1b[H,失败\r\n");
}

TEST(ProgressLine, CountsFinishedRowsAndBytesOnATerminalOnly) {
    std::ostringstream terminal;
    {
        ProgressLine line(terminal, true, 3);
        line.statusChanged(0, "正在升级……");
        line.statusChanged(1, "正在升级……");
        EXPECT_EQ(line.text(), "0/3 devices done");
        line.bytesSent(0, 3 << 20, 8 << 20);
        line.bytesSent(1, 8 << 20, 8 << 20);
        EXPECT_EQ(line.text(), "0/3 devices done, 11.0 MiB of 16.0 MiB sent");
        line.statusChanged(1, "升级成功");
        line.statusChanged(2, "升级失败 Error code: 101");
        EXPECT_EQ(line.text(), "2/3 devices done, 11.0 MiB of 16.0 MiB sent");
        line.statusChanged(2, "");  // blanked again: no longer done
        EXPECT_EQ(line.text(), "1/3 devices done, 11.0 MiB of 16.0 MiB sent");
    }
    // Drawn in place, and erased again at the end so the table starts on a clean line.
    const std::string drawn = terminal.str();
    EXPECT_NE(drawn.find("\r2/3 devices done"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.substr(drawn.size() - 4), "\r\033[K");

    std::ostringstream pipe;
    {
        ProgressLine line(pipe, false, 2);
        line.statusChanged(0, "成功");
        line.bytesSent(1, 10, 10);
        line.clear();
    }
    EXPECT_EQ(pipe.str(), "");
}

TEST(ProgressLine, ByteCountsReadAsPeopleWriteThem) {
    EXPECT_EQ(byteCountText(0), "0 B");
    EXPECT_EQ(byteCountText(1023), "1023 B");
    EXPECT_EQ(byteCountText(1536), "1.5 KiB");
    EXPECT_EQ(byteCountText(64ull << 20), "64.0 MiB");
    EXPECT_EQ(byteCountText(3ull << 30), "3.0 GiB");
}

TEST(CliPrompter, MessagesEraseTheProgressLineFirst) {
    std::istringstream in;
    std::ostringstream err;
    ProgressLine line(err, true, 1);
    CliPrompter prompter(in, err, false, false);
    prompter.setProgressLine(&line);
    line.statusChanged(0, "成功");
    prompter.message("有设备设置失败!");
    EXPECT_EQ(err.str(), "\r1/1 devices done\033[K\r\033[K有设备设置失败!\n");
}

TEST(RowOutcome, BusyFinishedAndSuccessfulTexts) {
    struct Case {
        const char* status;
        bool finished;
        bool success;
    };
    const Case cases[] = {
        {"", false, false},
        {"正在升级……", false, false},
        {"设置中……", false, false},
        {"...", false, false},
        {"成功", true, true},
        {"成功（但该IP已被占用）", true, true},
        {"升级成功", true, true},
        {"导入成功", true, true},
        {"一致", true, true},
        {"未设置", true, false},
        {"不匹配 (a:2|1)", true, false},
        {"失败(错误代码：-8)", true, false},
        {"升级失败 Error code: 7", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFinishedStatus(c.status), c.finished) << c.status;
        EXPECT_EQ(isSuccessStatus(c.status), c.success) << c.status;
    }
}

TEST(CliOutput, JsonAddsOneOkPerRowAndLeavesTheTableAlone) {
    std::ostringstream out;
    printTable(out, {"序号", "状态"}, {{"001", "成功"}, {"002", "未设置"}}, {true, false},
               OutputFormat::Json);
    Json::Value doc;
    std::istringstream in(out.str());
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr));
    EXPECT_EQ(doc["columns"][1].asString(), "状态");
    ASSERT_EQ(doc["rows"].size(), 2u);
    EXPECT_EQ(doc["rows"][1][1].asString(), "未设置");
    ASSERT_EQ(doc["ok"].size(), 2u);
    EXPECT_TRUE(doc["ok"][0].asBool());
    EXPECT_FALSE(doc["ok"][1].asBool());

    std::ostringstream text;
    printTable(text, {"序号", "状态"}, {{"001", "成功"}}, {true}, OutputFormat::Text);
    EXPECT_EQ(text.str(), "序号\t状态\n001\t成功\n");
}
