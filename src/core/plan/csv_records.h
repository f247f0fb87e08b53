#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/site_plan.h"

// CSV text split into records by libcsv: comma-separated, double quotes around a field that
// holds a comma, a quote (doubled) or a line break; blank lines are skipped and spaces around
// an unquoted field dropped.
namespace tandrel {

struct CsvRecord {
    int line = 0;  // the line where the record starts
    std::vector<std::string> fields;
};

struct CsvRecords {
    std::vector<CsvRecord> records;
    // The first malformed record (a stray or unclosed quote); the records before it are kept.
    std::optional<PlanProblem> error;
};

CsvRecords readCsvRecords(std::string_view text);

}  // namespace tandrel
