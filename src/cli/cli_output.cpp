#include "cli_output.h"

#include <json/json.h>

namespace tandrel::cli {
namespace {

void printText(std::ostream& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out << '\t';
        out << cells[i];
    }
    out << '\n';
}

Json::Value jsonArray(const std::vector<std::string>& cells) {
    Json::Value array(Json::arrayValue);
    for (const auto& cell : cells) array.append(cell);
    return array;
}

}  // namespace

void printTable(std::ostream& out, const std::vector<std::string>& headers, const Table& rows,
                const std::vector<bool>& ok, bool json) {
    if (!json) {
        printText(out, headers);
        for (const auto& row : rows) printText(out, row);
        return;
    }
    Json::Value document(Json::objectValue);
    document["columns"] = jsonArray(headers);
    document["rows"] = Json::Value(Json::arrayValue);
    for (const auto& row : rows) document["rows"].append(jsonArray(row));
    document["ok"] = Json::Value(Json::arrayValue);
    for (const bool rowOk : ok) document["ok"].append(rowOk);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    out << Json::writeString(writer, document) << '\n';
}

}  // namespace tandrel::cli
