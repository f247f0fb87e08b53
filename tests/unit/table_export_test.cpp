#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

#include "core/table_export.h"
#include "csv_reader.h"

using namespace tandrel;

namespace {

const TextTable kTable{{"序号", "产品型号", "状态"},
                       {{"001", "IPC,\"M\"\n520", "成功"},
                        {"002", "", "失败，原因：无法连接设备"},
                        {"003", "a\tb\r\nc", " 前后空格 "}}};

std::vector<std::vector<std::string>> allLines(const TextTable& table) {
    std::vector<std::vector<std::string>> lines{table.headers};
    lines.insert(lines.end(), table.rows.begin(), table.rows.end());
    return lines;
}

std::vector<std::vector<std::string>> readJson(const std::string& text) {
    Json::Value document;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &document, &errors)) << errors;
    std::vector<std::vector<std::string>> lines(1);
    for (const auto& header : document["columns"]) lines[0].push_back(header.asString());
    for (const auto& row : document["rows"]) {
        auto& cells = lines.emplace_back();
        for (const auto& cell : row) cells.push_back(cell.asString());
    }
    return lines;
}

}  // namespace

TEST(TableExport, EveryFormatReadsBackEqual) {
    EXPECT_EQ(readSeparated(tableToCsv(kTable)), allLines(kTable));
    EXPECT_EQ(readSeparated(tableToTsv(kTable), '\t'), allLines(kTable));
    EXPECT_EQ(readJson(tableToJson(kTable)), allLines(kTable));
}

TEST(TableExport, CsvStartsWithAByteOrderMarkAndQuotesOnlyWhereNeeded) {
    const std::string csv = tableToCsv(kTable);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF序号,产品型号,状态\r\n001,\"IPC,\"\"M\"\"\n520\",成功\r\n", 0),
              0u)
        << csv;
    EXPECT_NE(csv.find("\r\n002,,失败，原因：无法连接设备\r\n"), std::string::npos);
    // A tab is no CSV separator; on the clipboard it is, so there it is quoted.
    EXPECT_NE(csv.find("003,\"a\tb\r\nc\", 前后空格 \r\n"), std::string::npos);
    EXPECT_NE(tableToTsv(kTable).find("003\t\"a\tb\r\nc\"\t 前后空格 \n"), std::string::npos);
    EXPECT_NE(tableToTsv(kTable).rfind("序号\t产品型号\t状态\n", 0), std::string::npos);
}

TEST(TableExport, EmptyListKeepsItsHeader) {
    const TextTable empty{{"a", "b"}, {}};
    EXPECT_EQ(tableToCsv(empty),
              "\xEF\xBB\xBF"
              "a,b\r\n");
    EXPECT_EQ(readJson(tableToJson(empty)), allLines(empty));
}

struct FormatCase {
    const char* name;
    const char* path;
    std::optional<TableFormat> format;
};

class TableFormatByName : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TableFormatByName, ExtensionChoosesTheFormat) {
    EXPECT_EQ(tableFormatForFile(GetParam().path), GetParam().format);
}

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
