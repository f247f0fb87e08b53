#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tandrel::cli {

using Table = std::vector<std::vector<std::string>>;

enum class OutputFormat { Text, Json, Csv };

// Prints a list as text (the header line, then one line per row, cells separated by tabs), as
// JSON ({"columns": [...], "rows": [[...], ...], "ok": [...]}, where "ok" holds one boolean per
// row: whether the row got what was asked) or as CSV (the file the window exports, without
// "ok"). Texts are UTF-8. In the text form every cell goes through escapeCell, so one row is
// always one line of exactly its cells; in CSV, where quoting keeps a row together, only the
// control characters that could drive a terminal are shown as escapes.
void printTable(std::ostream& out, const std::vector<std::string>& headers, const Table& rows,
                const std::vector<bool>& ok, OutputFormat format);

// A cell's text with every control character shown as an escape: \t, \n, \r, others as \xHH
// (C0 controls and DEL) or \u00HH (C1 controls), and the backslash itself doubled so that an
// escape in the output always stands for a control character. Device texts reach the terminal
// only through this: none can move the cursor, clear the screen or start a forged row.
std::string escapeCell(const std::string& text);

// escapeCell for a CSV cell: tab and LF stay as they are (quoting carries them), the backslash
// stays single.
std::string escapeCsvCell(const std::string& text);

template <typename Row>
std::vector<std::string> toCells(const Row& row) {
    return std::vector<std::string>(row.begin(), row.end());
}

template <typename Rows>
Table toTable(const Rows& rows) {
    Table table;
    table.reserve(rows.size());
    for (const auto& row : rows) table.push_back(toCells(row));
    return table;
}

}  // namespace tandrel::cli
