#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/found_device.h"
#include "core/row_status.h"
#include "core/translatable.h"
#include "core/ui_text.h"

// The one description of every column of the device list and the selected list: the window's
// models, the CLI's TSV and JSON and every export read it. A column from a record field is one
// entry of the table below (and its header's translation).
namespace tandrel {

// How a column's cells compare when its header is clicked.
enum class SortKind { Text, Number, Address };

// Where a column's text comes from: the record (a device's own text, never translated), or
// the row's preview or status (the tool's own texts, shown in the chosen language).
enum class CellSource { Record, Preview, Status };

// One row as the columns see it.
struct ListRow {
    int index = 0;  // 0-based position in discovery (device list) or in the selected list
    const FoundDevice* device = nullptr;
    const UiText* preview = nullptr;
    const RowStatus* status = nullptr;
};

struct ListColumn {
    std::string_view key;  // stable ASCII key: JSON, exports, scripts
    const char* header;    // text id of the header
    int width;             // share of the list's width, in 1/1081ths
    SortKind sort;
    bool filterable;  // the device list's filter looks into it
    CellSource source;
    std::string (*recordText)(const ListRow& row);  // for CellSource::Record
};

// The device list: number, model, IP, MAC, HTTP port, service port, version, version date,
// serial, cloud id; with the adapter choice "all" the adapter that found the device last.
const std::vector<ListColumn>& deviceListColumns(bool withAdapter);
// The selected list: number, model, IP, MAC, version, version date, preview, status.
const std::vector<ListColumn>& selectedListColumns();
// The columns of a row in a JSON result: every record column, the adapter, preview, status.
const std::vector<ListColumn>& jsonRowColumns();
// The column with this key, from any list; null when there is none.
const ListColumn* columnByKey(std::string_view key);

// The JSON key of a row's outcome (true, false or null).
inline constexpr std::string_view kOkKey = "ok";

// Renders the tool's own texts (preview, status) for one front end: the CLI in the sources'
// language, the window through its translation.
using TextRenderer = std::function<std::string(const UiText&)>;

// The cell's text: the record's field, or the preview or status rendered.
std::string cellText(const ListColumn& column, const ListRow& row, const TextRenderer& render);

// The headers of `columns`, rendered.
std::vector<std::string> columnHeaders(const std::vector<ListColumn>& columns,
                                       const TextRenderer& render);

}  // namespace tandrel
