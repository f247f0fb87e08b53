/*
 * Turns a device list into a text table and prints it as tab-separated text, JSON or CSV, sending
 * every cell through a shared control-character escaper first. listTable builds the headers and
 * one cell per column for each row, and printTable picks the output form. The two public escapers
 * differ only in whether tab, LF and the backslash pass through unchanged.
 */
#include "cli_output.h"

#include "core/ui_text.h"

namespace tandrel::cli {
namespace {

// Writes the prefix, then the low byte as two lowercase hex digits: value 0x1B with prefix "\\x"
// gives \x1b.
void appendHex(std::string& out, const char* prefix, unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

// Cells are escaped before joining, so a tab or newline inside a cell becomes \t or \n and cannot
// add a column or start a new line.
void printText(std::ostream& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out << '\t';
        out << escapeCell(cells[i]);
    }
    out << '\n';
}

// Works byte by byte on UTF-8. Only the two-byte C1 sequences are decoded, while other bytes of
// 0x80 and above are copied unchanged.
std::string escapeControls(const std::string& text, bool keepTabsAndLines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+0080..U+009F arrive as C2 80..C2 9F; some terminals obey them as controls.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            appendHex(out, "\\u00", next);
            ++i;
        } else if (keepTabsAndLines && (c == '\t' || c == '\n')) {
            out += static_cast<char>(c);
        } else if (c == '\\') {
            // When tabs and lines are kept, a backslash stays single, because a literal tab or LF
            // then shows itself rather than an escape.
            out += keepTabsAndLines ? "\\" : "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            // CR is escaped in both modes, even when tab and LF are kept.
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, "\\x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string escapeCell(const std::string& text) {
    return escapeControls(text, false);
}

std::string escapeCsvCell(const std::string& text) {
    return escapeControls(text, true);
}

// Each row gets exactly one cell per column, in column order, so every row lines up with the
// headers.
TextTable listTable(const std::vector<ListColumn>& columns, const std::vector<ListRow>& rows,
                    bool keyed) {
    TextTable table;
    if (keyed) {
        for (const ListColumn& column : columns) table.headers.emplace_back(column.key);
    } else {
        table.headers = columnHeaders(columns, sourceText);
    }
    for (const ListRow& row : rows) {
        auto& cells = table.rows.emplace_back();
        for (const ListColumn& column : columns) cells.push_back(cellText(column, row, sourceText));
    }
    return table;
}

void printTable(std::ostream& out, const TextTable& table, OutputFormat format) {
    switch (format) {
        case OutputFormat::Text:
            printText(out, table.headers);
            for (const auto& row : table.rows) printText(out, row);
            return;
        // The table goes to JSON unescaped; tableToJson does its own escaping.
        case OutputFormat::Json:
            out << tableToJson(table);
            return;
        case OutputFormat::Csv: {
            // Only the headers and rows are copied into the escaped table before tableToCsv gets
            // it.
            TextTable escaped;
            for (const auto& header : table.headers)
                escaped.headers.push_back(escapeCsvCell(header));
            for (const auto& row : table.rows) {
                auto& cells = escaped.rows.emplace_back();
                for (const auto& cell : row) cells.push_back(escapeCsvCell(cell));
            }
            out << tableToCsv(escaped);
            return;
        }
    }
}

}  // namespace tandrel::cli
