#pragma once

#include <optional>
#include <string>
#include <vector>

// A list as it leaves the tool: a file for a spreadsheet (CSV), for a program (JSON), or the
// clipboard (tab-separated). Texts are UTF-8 and are written unchanged: quoting, not escaping,
// keeps a comma, a quote or a line break inside one cell.
namespace tandrel {

struct TextTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    // One outcome per row for the JSON form ("ok": true, false or null); empty for a list
    // without outcomes.
    std::vector<std::optional<bool>> ok;
};

enum class TableFormat { Csv, Json };

// The format a file name asks for by its extension (".csv" or ".json", any case), or nullopt.
std::optional<TableFormat> tableFormatForFile(const std::string& path);

// CSV as spreadsheets read it: a UTF-8 byte-order mark (without it, they take the Chinese
// headers for the local code page), the header line, one record per row, CRLF line ends; a
// cell holding a comma, a quote, CR or LF is quoted with its quotes doubled. A cell that
// begins with =, +, -, @, a tab or CR gets a leading ' so that no spreadsheet runs it as a
// formula.
std::string tableToCsv(const TextTable& table);

// [{"header": "cell", ..., "ok": ...}, ...]: one object per row, keyed by the headers (the
// columns' stable keys, for a program), in column order, with "ok" when the table has
// outcomes; one line, ending in a newline.
std::string tableToJson(const TextTable& table);

// Tab-separated text for the clipboard: no byte-order mark, LF line ends, quoted like CSV
// where a cell holds a tab, a quote, CR or LF.
std::string tableToTsv(const TextTable& table);

std::string tableAs(TableFormat format, const TextTable& table);

}  // namespace tandrel
