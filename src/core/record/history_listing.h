#pragma once

#include <string>
#include <vector>

#include "core/list_columns.h"
#include "core/record/run_record.h"
#include "core/table_export.h"

// The history listing: one line per device per run (a run without devices gets one line of
// its own), columns time, command, MAC, IP, changes (field: old → new; …) and status.
namespace tandrel {

enum class HistoryFormat { Tsv, Csv };

// The listing as a table; headers rendered by `render` (the CLI: the sources' language).
TextTable historyTable(const std::vector<RunRecord>& runs, const TextRenderer& render);

// TSV (LF line ends, as the CLI prints lists) or CSV (as the tool's CSV exports).
std::string formatHistory(const std::vector<RunRecord>& runs, HistoryFormat format,
                          const TextRenderer& render);

}  // namespace tandrel
