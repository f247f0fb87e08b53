#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tandrel::cli {

using Table = std::vector<std::vector<std::string>>;

// Prints a list as text (the header line, then one line per row, cells separated by tabs) or,
// with json, as {"columns": [...], "rows": [[...], ...], "ok": [...]}, where "ok" holds one
// boolean per row: whether the row got what was asked. Texts are UTF-8.
void printTable(std::ostream& out, const std::vector<std::string>& headers, const Table& rows,
                const std::vector<bool>& ok, bool json);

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
