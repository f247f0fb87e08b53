#include <gtest/gtest.h>

#include <sstream>

#include "cli_output.h"
#include "cli_prompter.h"
#include "cli_rows.h"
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

TEST(ExitStatus, AnyFailedOrSkippedRowGivesOne) {
    const std::vector<DeviceInfo> all = {device("AA", "1"), device("BB", "2")};
    struct Case {
        const char* first;
        const char* second;
        int status;
    };
    const Case cases[] = {
        {"成功", "成功（但该IP已被占用）", 0},
        {"成功", "", 0},
        {"成功", "失败", 1},
        {"失败，原因：无法连接设备", "成功", 1},
        {"升级失败", "升级成功", 1},
        {"未设置", "成功", 1},
        {"失败(错误代码：-8)", "", 1},
    };
    for (const Case& c : cases) {
        CliRows rows(all, all);
        rows.setCellText(0, kColumnStatus, c.first);
        rows.setCellText(1, kColumnStatus, c.second);
        EXPECT_EQ(exitStatusFromStatusColumn(rows), c.status) << c.first << " / " << c.second;
    }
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
    printTable(out, headers, rows, OutputFormat::Text);
    EXPECT_EQ(out.str(),
              "序号\t产品型号\t状态\n"
              "001\tM\\n099\\tFAKE\\tROW\t成功\n"
              "002\t\\x1b[2J\\x1b[H\t失败\n");

    std::ostringstream json;
    printTable(json, headers, rows, OutputFormat::Json);
    EXPECT_NE(json.str().find("M\\n099\\tFAKE\\tROW"), std::string::npos);  // JSON's own escapes
    EXPECT_EQ(json.str().find('\x1b'), std::string::npos);

    // CSV quotes the line break and the tabs into their cell; the terminal controls are escaped.
    std::ostringstream csv;
    printTable(csv, headers, rows, OutputFormat::Csv);
    EXPECT_EQ(csv.str(),
              "\xEF\xBB\xBF序号,产品型号,状态\r\n"
              "001,\"M\n099\tFAKE\tROW\",成功\r\n"
              "002,\\x1b[2J\\x1b[H,失败\r\n");
}
