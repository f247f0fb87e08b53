/*
 * Turns a TextTable into CSV, TSV or JSON. CSV and TSV share one line writer that joins the cells
 * with a separator and quotes them where needed. JSON is built as one array of objects by
 * concatenating strings, with jsoncpp escaping each key and value. Only CSV gets the byte-order
 * mark and the formula guard. tableFormatForFile picks a format from the file's extension, and
 * tableAs returns JSON for any value other than Csv.
 */
#include "core/table_export.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace tandrel {
namespace {

constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

std::string quoted(const std::string& cell, char separator) {
    // A cell needs quotes when it holds the separator, a quote, CR or LF; each quote inside is
    // doubled, so a"b becomes "a""b".
    const bool needsQuotes =
        cell.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string::npos;
    if (!needsQuotes) return cell;
    std::string out = "\"";
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// A spreadsheet takes a cell that begins with one of these as a formula; a device's own text
// (a model, a serial number) must never run as one.
bool startsLikeAFormula(const std::string& cell) {
    return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string::npos;
}

void appendLine(std::string& out, const std::vector<std::string>& cells, char separator,
                const char* lineEnd, bool neutraliseFormulas) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += separator;
        // The apostrophe is added before quoting, so =1,2 becomes '=1,2 and is then quoted because
        // of its comma.
        const bool formula = neutraliseFormulas && startsLikeAFormula(cells[i]);
        out += quoted(formula ? "'" + cells[i] : cells[i], separator);
    }
    out += lineEnd;
}

std::string separated(const TextTable& table, char separator, const char* lineEnd,
                      bool neutraliseFormulas = false) {
    std::string out;
    appendLine(out, table.headers, separator, lineEnd, neutraliseFormulas);
    for (const auto& row : table.rows) appendLine(out, row, separator, lineEnd, neutraliseFormulas);
    return out;
}

std::string jsonString(const std::string& text) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, Json::Value(text));
}

bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    // Compares from the end backwards, folding ASCII case byte by byte, so "A.CSV" matches ".csv".
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::optional<TableFormat> tableFormatForFile(const std::string& path) {
    if (endsWithNoCase(path, ".csv")) return TableFormat::Csv;
    if (endsWithNoCase(path, ".json")) return TableFormat::Json;
    return std::nullopt;
}

std::string tableToCsv(const TextTable& table) {
    return kUtf8Bom + separated(table, ',', "\r\n", true);
}

std::string tableToTsv(const TextTable& table) {
    return separated(table, '\t', "\n");
}

std::string tableToJson(const TextTable& table) {
    std::vector<std::string> keys;
    for (const std::string& header : table.headers) keys.push_back(jsonString(header));
    std::string out = "[";
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        out += row > 0 ? ",{" : "{";
        const auto& cells = table.rows[row];
        for (std::size_t c = 0; c < keys.size(); ++c) {
            if (c > 0) out += ',';
            // A row shorter than the headers gets empty strings for its missing columns; cells
            // beyond the last header are dropped.
            out += keys[c] + ':' + jsonString(c < cells.size() ? cells[c] : std::string());
        }
        // Rows past the end of ok get no "ok" key, so an empty ok vector leaves it out of every
        // object.
        if (row < table.ok.size()) {
            const std::optional<bool>& ok = table.ok[row];
            // The comma is left out when there are no headers, because "ok" is then the object's
            // first member.
            out += std::string(keys.empty() ? "" : ",") +
                   "\"ok\":" + (ok ? (*ok ? "true" : "false") : "null");
        }
        out += '}';
    }
    return out + "]\n";
}

std::string tableAs(TableFormat format, const TextTable& table) {
    return format == TableFormat::Csv ? tableToCsv(table) : tableToJson(table);
}

}  // namespace tandrel
