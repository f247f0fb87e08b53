/*
 * Turns run records into a table with rendered headers, one row per device, then writes that table
 * as CSV or TSV.
 */
#include "core/record/history_listing.h"

#include "core/record/record_texts.h"

namespace tandrel {

TextTable historyTable(const std::vector<RunRecord>& runs, const TextRenderer& render) {
    TextTable table;
    for (const char* header :
         {record_text::kTimeHeader, record_text::kCommandHeader, record_text::kMacHeader,
          record_text::kIpHeader, record_text::kChangesHeader, record_text::kStatusHeader}) {
        // Headers go through `render`, so their language depends on the caller.
        table.headers.push_back(render(UiText(header)));
    }
    for (const RunRecord& run : runs) {
        // A run without devices still gets a row with its time and command, and its other four
        // cells stay empty.
        if (run.devices.empty()) table.rows.push_back({run.time, run.command, {}, {}, {}, {}});
        for (const RunDevice& device : run.devices) {
            // The status cell shows the status text, or the status key when that text is empty.
            table.rows.push_back({run.time, run.command, device.mac, device.ip,
                                  changesText(device.changes),
                                  device.statusText.empty() ? device.status : device.statusText});
        }
    }
    return table;
}

std::string formatHistory(const std::vector<RunRecord>& runs, HistoryFormat format,
                          const TextRenderer& render) {
    const TextTable table = historyTable(runs, render);
    return format == HistoryFormat::Csv ? tableToCsv(table) : tableToTsv(table);
}

}  // namespace tandrel
