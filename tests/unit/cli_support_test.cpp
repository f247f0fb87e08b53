/*
 * Tests the CLI's helper pieces. `CliPrompter` asks questions or answers them by itself. `CliRows`
 * holds the selected rows and reports status changes. `escapeCell` and `printTable` keep hostile
 * cell text inside its cell in text, JSON and CSV. `ProgressLine` draws a count of finished rows
 * and bytes on a terminal. The rules map row kinds to finished, "ok" and exit status, and
 * `listTable` builds headers and cells from a column table. Several pieces share one stream in the
 * tests, as the prompter and progress line do when a message first erases the drawn line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <json/json.h>

#include "cli_output.h"
#include "cli_prompter.h"
#include "cli_rows.h"
#include "core/status_texts.h"
#include "progress_line.h"
#include "verbs.h"

using namespace tandrel;
using namespace tandrel::cli;

namespace {

// A record with only its MAC and serial set. This is enough for the row, list and JSON tests
// below.
DeviceInfo device(const char* mac, const char* serial) {
    DeviceInfo d;
    d.setRawText(DeviceInfo::kMac, mac);
    d.setRawText(DeviceInfo::kSerial, serial);
    return d;
}

}  // namespace

// With the third constructor argument false, the prompter never reads its input and every question
// is answered no. The question and the messages are still written to the error stream.
TEST(CliPrompter, WithoutATerminalNothingWaitsAndNothingIsAgreed) {
    std::istringstream in("y\ny\n");  // must not be read
    std::ostringstream err;
    CliPrompter prompter(in, err, false, false);
    bool remember = true;
    EXPECT_FALSE(prompter.confirm("确定要重启设备吗？", true));
    EXPECT_FALSE(prompter.askIpConflict("1.1.1.1", "1.1.1.2", remember));
    EXPECT_FALSE(remember);
    prompter.message("导入完成");
    // `tellg` still at 0 proves that nothing was read from the input.
    EXPECT_EQ(in.tellg(), 0);
    EXPECT_NE(err.str().find("确定要重启设备吗？"), std::string::npos);
    EXPECT_NE(err.str().find("导入完成\n"), std::string::npos);
}

// The fourth argument true agrees to every question without reading, but it never asks to remember
// the IP conflict answer.
TEST(CliPrompter, YesAnswersEverything) {
    std::istringstream in;
    std::ostringstream err;
    CliPrompter prompter(in, err, false, true);
    bool remember = true;
    EXPECT_TRUE(prompter.confirm("?", false));
    EXPECT_TRUE(prompter.askIpConflict("1.1.1.1", "1.1.1.2", remember));
    EXPECT_FALSE(remember);
}

// `askIpConflict` consumes two lines here, "yes" and then "y" for remembering, which is why the
// empty line falls to question "c".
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

// Each row holds its own record: two records with one MAC stay apart.
TEST(CliRows, EachRowHoldsItsOwnRecord) {
    const Adapter eth{"eth0", "10.0.0.5"};
    const std::vector<FoundDevice> all = {makeFoundDevice(device("AA", "1"), eth),
                                          makeFoundDevice(device("BB", "2"), eth),
                                          makeFoundDevice(device("AA", "3"), eth)};
    // The rows are built from the third and second records. Row 0 must therefore carry the third
    // record's own serial and id, not the first record that shares MAC "AA".
    CliRows rows({all[2], all[1]});
    ASSERT_EQ(rows.rowCount(), 2);
    ASSERT_TRUE(rows.device(0));
    EXPECT_EQ(rows.device(0)->info.serial(), "3");  // not the first record with MAC "AA"
    EXPECT_EQ(rows.device(0)->id, all[2].id);
    EXPECT_EQ(rows.device(1)->adapter, eth);
    // An index past the last row yields an empty device.
    EXPECT_FALSE(rows.device(2));

    std::vector<std::pair<int, StatusKind>> heard;
    // The listener hears only status changes on rows that exist. Preview, progress and byte
    // updates stay silent, and rows 5 and -1 are ignored, so two events arrive.
    rows.setStatusListener([&](int row, StatusKind kind) { heard.emplace_back(row, kind); });
    rows.setPreview(0, UiText::verbatim("SN7"));
    rows.setStatus(0, RowStatus::busy("正在升级……"));
    // Progress percent and bytes sent are kept as separate fields of the same row status.
    rows.setProgress(0, 40);
    rows.setTransferProgress(0, 90);
    EXPECT_EQ(rows.status(0).progress, 40);
    EXPECT_EQ(rows.status(0).sent, 90);
    rows.setStatus(1, RowStatus::failed(kStatusFailed));
    rows.setStatus(5, RowStatus::failed(kStatusFailed));  // no such row: ignored
    rows.setPreview(-1, UiText::verbatim("ignored"));
    EXPECT_EQ(heard, (std::vector<std::pair<int, StatusKind>>{{0, StatusKind::Busy},
                                                              {1, StatusKind::Failed}}));
    // The snapshot copies each row's preview and status in row order.
    const std::vector<SelectedRow> snapshot = rows.snapshot();
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(sourceText(snapshot[0].preview), "SN7");
    EXPECT_EQ(snapshot[1].status, RowStatus::failed(kStatusFailed));
}

// One escaping case: the cell's raw text and the text it must be shown as.
struct EscapeCase {
    const char* name;
    std::string raw;
    std::string shown;
};

class CellEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(CellEscape, ControlCharactersAreShownAsEscapes) {
    EXPECT_EQ(escapeCell(GetParam().raw), GetParam().shown);
}

// C0 controls, DEL and the two-byte UTF-8 C1 control are written as escapes, while printable
// non-ASCII text such as no-break space and é passes unchanged. A backslash is doubled, so literal
// text "\x1b" cannot be mistaken for an escaped control.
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

// A cell holding a line break and tabs would otherwise fake a new row and new columns in
// tab-separated text, and escape sequences would act on the terminal.
TEST(PrintTable, AHostileCellStaysInsideItsRowAndColumn) {
    const TextTable table{{"序号", "产品型号", "状态"},
                          {{"001", "M\n099\tFAKE\tROW", "成功"}, {"002", "\x1b[2J\x1b[H", "失败"}},
                          {true, false}};
    std::ostringstream out;
    printTable(out, table, OutputFormat::Text);
    // The text format joins cells with tabs and ends each row with a single newline.
    EXPECT_EQ(out.str(),
              "序号\t产品型号\t状态\n"
              "001\tM\\n099\\tFAKE\\tROW\t成功\n"
              "002\t\\x1b[2J\\x1b[H\t失败\n");

    std::ostringstream json;
    printTable(json, table, OutputFormat::Json);
    // JSON escapes the line break and tabs by its own rules, and no raw ESC byte may appear.
    EXPECT_NE(json.str().find("M\\n099\\tFAKE\\tROW"), std::string::npos);  // JSON's own escapes
    EXPECT_EQ(json.str().find('\x1b'), std::string::npos);

    // CSV quotes the line break and the tabs into their cell; the terminal controls are escaped.
    std::ostringstream csv;
    printTable(csv, table, OutputFormat::Csv);
    // CSV starts with the byte order mark and ends rows with CRLF. It keeps the real line break
    // and tabs inside a quoted cell but still writes ESC as an escape.
    EXPECT_EQ(csv.str(),
              "\xEF\xBB\xBF序号,产品型号,状态\r\n"
              "001,\"M\n099\tFAKE\tROW\",成功\r\n"
              "002,\\x1b[2J\\x1b[H,失败\r\n");
}

// The constructor takes the stream, whether it is a terminal, and the row count. Succeeded and
// Failed count as done, while Busy and None do not.
TEST(ProgressLine, CountsFinishedRowsAndBytesOnATerminalOnly) {
    std::ostringstream terminal;
    {
        ProgressLine line(terminal, true, 3);
        line.statusChanged(0, StatusKind::Busy);
        line.statusChanged(1, StatusKind::Busy);
        EXPECT_EQ(line.text(), "0/3 devices done");
        // Bytes are tracked per row as sent and total: 3 + 8 = 11 MiB sent of 8 + 8 = 16 MiB.
        line.bytesSent(0, 3 << 20, 8 << 20);
        line.bytesSent(1, 8 << 20, 8 << 20);
        EXPECT_EQ(line.text(), "0/3 devices done, 11.0 MiB of 16.0 MiB sent");
        line.statusChanged(1, StatusKind::Succeeded);
        line.statusChanged(2, StatusKind::Failed);
        EXPECT_EQ(line.text(), "2/3 devices done, 11.0 MiB of 16.0 MiB sent");
        // A row set back to None drops out of the done count, so the count goes from 2 to 1.
        line.statusChanged(2, StatusKind::None);  // blanked again: no longer done
        EXPECT_EQ(line.text(), "1/3 devices done, 11.0 MiB of 16.0 MiB sent");
    }
    // Drawn in place, and erased again at the end so the table starts on a clean line.
    const std::string drawn = terminal.str();
    EXPECT_NE(drawn.find("\r2/3 devices done"), std::string::npos) << drawn;
    // Leaving the scope ends the output with carriage return and erase-to-end-of-line.
    EXPECT_EQ(drawn.substr(drawn.size() - 4), "\r\033[K");

    std::ostringstream pipe;
    {
        // When the stream is not a terminal, no update and no `clear` writes anything.
        ProgressLine line(pipe, false, 2);
        line.statusChanged(0, StatusKind::Succeeded);
        line.bytesSent(1, 10, 10);
        line.clear();
    }
    EXPECT_EQ(pipe.str(), "");
}

// Below 1024 the count is whole bytes. Above that it is one decimal in binary units, for example
// 1536 / 1024 = 1.5 KiB.
TEST(ProgressLine, ByteCountsReadAsPeopleWriteThem) {
    EXPECT_EQ(byteCountText(0), "0 B");
    EXPECT_EQ(byteCountText(1023), "1023 B");
    EXPECT_EQ(byteCountText(1536), "1.5 KiB");
    EXPECT_EQ(byteCountText(64ull << 20), "64.0 MiB");
    EXPECT_EQ(byteCountText(3ull << 30), "3.0 GiB");
}

// The progress line is drawn as carriage return, text and erase-to-end-of-line. A message first
// writes carriage return and erase, then its text and a newline.
TEST(CliPrompter, MessagesEraseTheProgressLineFirst) {
    std::istringstream in;
    std::ostringstream err;
    ProgressLine line(err, true, 1);
    CliPrompter prompter(in, err, false, false);
    prompter.setProgressLine(&line);
    line.statusChanged(0, StatusKind::Succeeded);
    prompter.message("有设备设置失败!");
    EXPECT_EQ(err.str(), "\r1/1 devices done\033[K\r\033[K有设备设置失败!\n");
}

// A row's kind alone decides whether it is finished, its JSON "ok" and its share of the exit
// status; its words never do.
TEST(RowKinds, DecideFinishedOkAndExitStatus) {
    // One rule row: a kind and what it must give for finished, "ok" and the exit status of a list
    // holding only that row.
    struct Case {
        StatusKind kind;
        bool finished;
        std::optional<bool> ok;
        int exit;  // of a list of this row alone
    };
    // Only None and Busy are unfinished. Unverified has no "ok" value, yet it counts as success
    // for the exit status.
    const Case cases[] = {
        {StatusKind::None, false, false, kExitSomeRowFailed},
        {StatusKind::Busy, false, false, kExitSomeRowFailed},
        {StatusKind::Succeeded, true, true, kExitAllSucceeded},
        {StatusKind::Failed, true, false, kExitSomeRowFailed},
        {StatusKind::Skipped, true, false, kExitSomeRowFailed},
        {StatusKind::Cancelled, true, false, kExitSomeRowFailed},
        {StatusKind::Unverified, true, std::nullopt, kExitAllSucceeded},
    };
    for (const Case& c : cases) {
        // Every case carries the success wording, showing that only the kind decides.
        const SelectedRow row{{}, {}, {c.kind, UiText::verbatim("成功"), {}, {}}};
        EXPECT_EQ(isFinished(c.kind), c.finished) << static_cast<int>(c.kind);
        EXPECT_EQ(okOf(c.kind), c.ok) << static_cast<int>(c.kind);
        EXPECT_EQ(exitStatusForRows({row}), c.exit) << static_cast<int>(c.kind);
    }
    const SelectedRow succeeded{{}, {}, RowStatus::succeeded(kStatusSuccess)};
    const SelectedRow failed{{}, {}, RowStatus::failed(kStatusSuccess)};  // words do not count
    // An empty list counts as all succeeded. One failed row among succeeded ones makes the exit
    // status `kExitSomeRowFailed`.
    EXPECT_EQ(exitStatusForRows({}), kExitAllSucceeded);
    EXPECT_EQ(exitStatusForRows({succeeded, failed}), kExitSomeRowFailed);
    // A refusal or a failure outside the rows stands; else the rows decide.
    EXPECT_EQ(verbExitStatus(kExitUsageError, {succeeded}), kExitUsageError);
    EXPECT_EQ(verbExitStatus(kExitSomeRowFailed, {succeeded}), kExitSomeRowFailed);
    EXPECT_EQ(verbExitStatus(kExitAllSucceeded, {succeeded, failed}), kExitSomeRowFailed);
    EXPECT_EQ(verbExitStatus(kExitAllSucceeded, {succeeded}), kExitAllSucceeded);
}

// The selected list as the CLI prints it: the Chinese headers and texts for a terminal, the
// columns' keys for JSON, each row's cells made by the column table.
TEST(CliOutput, ListsComeFromTheColumnTable) {
    // One found device shown at list index 1 with an IP preview and a skipped status.
    const FoundDevice found =
        makeFoundDevice(device("00:12:31:00:00:07", "SN7"), Adapter{"eth0", "10.0.0.5"});
    const UiText preview = UiText::verbatim("10.0.0.30");
    const RowStatus status = RowStatus::skipped("未设置");
    const std::vector<ListRow> rows{{1, &found, &preview, &status}};

    const TextTable shown = listTable(selectedListColumns(), rows, false);
    EXPECT_EQ(shown.headers, (std::vector<std::string>{"序号", "产品型号", "IP地址", "Mac地址",
                                                       "版本号", "版本日期", "操作预览", "状态"}));
    ASSERT_EQ(shown.rows.size(), 1u);
    // Index 1 is printed as "002": one added, padded to three digits.
    EXPECT_EQ(shown.rows[0][0], "002");
    EXPECT_EQ(shown.rows[0][3], "00:12:31:00:00:07");
    EXPECT_EQ(shown.rows[0][6], "10.0.0.30");
    EXPECT_EQ(shown.rows[0][7], "未设置");

    // `true` selects the columns' keys as headers. "ok" is set apart from the columns, here false
    // for a skipped row.
    TextTable keyed = listTable(jsonRowColumns(), rows, true);
    keyed.ok = {okOf(status.kind)};
    std::ostringstream out;
    printTable(out, keyed, OutputFormat::Json);
    Json::Value doc;
    std::istringstream in(out.str());
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, nullptr));
    ASSERT_TRUE(doc.isArray());
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc[0]["index"].asString(), "002");
    EXPECT_EQ(doc[0]["mac"].asString(), "00:12:31:00:00:07");
    EXPECT_EQ(doc[0]["serial"].asString(), "SN7");
    // The adapter cell joins the adapter name and its address in parentheses.
    EXPECT_EQ(doc[0]["adapter"].asString(), "eth0 (10.0.0.5)");
    EXPECT_EQ(doc[0]["preview"].asString(), "10.0.0.30");
    EXPECT_EQ(doc[0]["status"].asString(), "未设置");
    EXPECT_TRUE(doc[0]["ok"].isBool());
    EXPECT_FALSE(doc[0]["ok"].asBool());

    std::ostringstream text;
    // A table given inline prints without any row escaping being needed.
    printTable(text, {{"序号", "状态"}, {{"001", "成功"}}, {true}}, OutputFormat::Text);
    EXPECT_EQ(text.str(), "序号\t状态\n001\t成功\n");
}
