/*
 * Checks that a TextTable (headers plus rows of text, with optional per-row outcomes) exports to
 * CSV, tab-separated clipboard text and JSON, and reads back unchanged through readSeparated or a
 * JSON parser. The shared kTable mixes Chinese text, commas, quotes, embedded newlines, tabs and
 * surrounding spaces to force quoting. Further tests pin the exact CSV and JSON bytes, the
 * header-only output of an empty table, the leading quote added to formula-like CSV cells, and the
 * choice of format from a file's extension.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

#include "core/table_export.h"
#include "csv_reader.h"

using namespace tandrel;

namespace {

// Row 001 holds a comma, quotes and a newline; row 002 an empty cell and a full-width comma; row
// 003 a tab, a CRLF and leading and trailing spaces. Together they hit every quoting rule.
const TextTable kTable{{"序号", "产品型号", "状态"},
                       {{"001", "IPC,\"M\"\n520", "成功"},
                        {"002", "", "失败，原因：无法连接设备"},
                        {"003", "a\tb\r\nc", " 前后空格 "}}};

// What any format should read back as: the header line followed by each row.
std::vector<std::vector<std::string>> allLines(const TextTable& table) {
    std::vector<std::vector<std::string>> lines{table.headers};
    lines.insert(lines.end(), table.rows.begin(), table.rows.end());
    return lines;
}

// The JSON form read back as lines: the keys of the first object (or of an empty list: none),
// then each object's values in the headers' order; "ok" is left out.
std::vector<std::vector<std::string>> readJson(const std::string& text,
                                               const std::vector<std::string>& headers) {
    Json::Value document;
    std::istringstream in(text);
    std::string errors;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void and this helper returns a value.
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &document, &errors)) << errors;
    EXPECT_TRUE(document.isArray());
    std::vector<std::vector<std::string>> lines{headers};
    for (const auto& object : document) {
        auto& cells = lines.emplace_back();
        for (const std::string& key : headers) cells.push_back(object[key].asString());
        // Each object must hold exactly the header keys, plus "ok" when present, so a stray extra
        // key fails the test.
        EXPECT_EQ(object.size(), headers.size() + (object.isMember("ok") ? 1 : 0));
    }
    return lines;
}

}  // namespace

TEST(TableExport, EveryFormatReadsBackEqual) {
    EXPECT_EQ(readSeparated(tableToCsv(kTable)), allLines(kTable));
    EXPECT_EQ(readSeparated(tableToTsv(kTable), '\t'), allLines(kTable));
    EXPECT_EQ(readJson(tableToJson(kTable), kTable.headers), allLines(kTable));
}

TEST(TableExport, CsvStartsWithAByteOrderMarkAndQuotesOnlyWhereNeeded) {
    const std::string csv = tableToCsv(kTable);
    // rfind with position 0 can only match at the start, so this checks the output begins with the
    // byte order mark, the header and row 001. Inner quotes are doubled ("M" becomes ""M"") and
    // the bare \n stays inside the quoted cell.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF序号,产品型号,状态\r\n001,\"IPC,\"\"M\"\"\n520\",成功\r\n", 0),
              0u)
        << csv;
    // The empty cell stays empty and the full-width comma is no separator, so row 002 is written
    // unquoted.
    EXPECT_NE(csv.find("\r\n002,,失败，原因：无法连接设备\r\n"), std::string::npos);
    // A tab is no CSV separator; on the clipboard it is, so there it is quoted.
    EXPECT_NE(csv.find("003,\"a\tb\r\nc\", 前后空格 \r\n"), std::string::npos);
    // A TSV line ends in a bare \n, unlike CSV's \r\n, and the cell holding the tab is quoted.
    EXPECT_NE(tableToTsv(kTable).find("003\t\"a\tb\r\nc\"\t 前后空格 \n"), std::string::npos);
    // TSV has no byte order mark: its header starts at position 0.
    EXPECT_NE(tableToTsv(kTable).rfind("序号\t产品型号\t状态\n", 0), std::string::npos);
}

TEST(TableExport, EmptyListKeepsItsHeader) {
    // An empty table still writes its byte order mark and header in CSV, while JSON gives an empty
    // array.
    const TextTable empty{{"a", "b"}, {}};
    EXPECT_EQ(tableToCsv(empty),
              "\xEF\xBB\xBF"
              "a,b\r\n");
    EXPECT_EQ(tableToJson(empty), "[]\n");
}

// One object per row keyed by the headers, in column order, with "ok" true, false or null
// when the table has outcomes.
TEST(TableExport, JsonKeysEachRowAndAddsItsOutcome) {
    // Row 003's empty status is written as an empty string. With ok left empty, no "ok" key
    // appears in any object.
    TextTable table{{"index", "status"}, {{"001", "成功"}, {"002", "失败"}, {"003", ""}}};
    EXPECT_EQ(tableToJson(table),
              "[{\"index\":\"001\",\"status\":\"成功\"},{\"index\":\"002\",\"status\":"
              "\"失败\"},{\"index\":\"003\",\"status\":\"\"}]\n");
    table.ok = {true, false, std::nullopt};
    EXPECT_EQ(tableToJson(table),
              "[{\"index\":\"001\",\"status\":\"成功\",\"ok\":true},{\"index\":\"002\","
              "\"status\":\"失败\",\"ok\":false},{\"index\":\"003\",\"status\":\"\","
              "\"ok\":null}]\n");
}

// A cell that a spreadsheet would run as a formula is written with a leading quote in CSV;
// the clipboard and JSON keep every text as it is.
TEST(TableExport, CsvCellsThatLookLikeFormulasAreNeutralised) {
    // Cells starting with =, +, -, @, a tab or a carriage return get the leading quote. IPC=1,
    // whose = comes later, and the empty cell do not.
    const TextTable table{{"产品型号"},
                          {{"=HYPERLINK(\"x\")"},
                           {"+1"},
                           {"-2"},
                           {"@SUM(A1)"},
                           {"\tTAB"},
                           {"\rCR"},
                           {"IPC=1"},
                           {""}}};
    EXPECT_EQ(readSeparated(tableToCsv(table)),
              (std::vector<std::vector<std::string>>{{"产品型号"},
                                                     {"'=HYPERLINK(\"x\")"},
                                                     {"'+1"},
                                                     {"'-2"},
                                                     {"'@SUM(A1)"},
                                                     {"'\tTAB"},
                                                     {"'\rCR"},
                                                     {"IPC=1"},
                                                     {""}}));
    // TSV and JSON give every cell back untouched.
    EXPECT_EQ(readSeparated(tableToTsv(table), '\t'), allLines(table));
    EXPECT_EQ(readJson(tableToJson(table), table.headers), allLines(table));
}

// name labels the generated test; format is nullopt where no format should be chosen.
struct FormatCase {
    const char* name;
    const char* path;
    std::optional<TableFormat> format;
};

class TableFormatByName : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TableFormatByName, ExtensionChoosesTheFormat) {
    EXPECT_EQ(tableFormatForFile(GetParam().path), GetParam().format);
}

// Only the final extension counts, compared without regard to case. list.csv.bak, a bare name and
// an empty path choose nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, TableFormatByName,
    ::testing::Values(FormatCase{"Csv", "/tmp/设备.csv", TableFormat::Csv},
                      FormatCase{"CsvUpperCase", "LIST.CSV", TableFormat::Csv},
                      FormatCase{"Json", "list.json", TableFormat::Json},
                      FormatCase{"JsonMixedCase", "list.Json", TableFormat::Json},
                      FormatCase{"OtherExtension", "list.txt", std::nullopt},
                      FormatCase{"CsvInsideTheName", "list.csv.bak", std::nullopt},
                      FormatCase{"NoExtension", "list", std::nullopt},
                      FormatCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
