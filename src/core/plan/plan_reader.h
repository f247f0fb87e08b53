#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plan/site_plan.h"

// Reads a site plan from its file: CSV (UTF-8 with or without a byte-order mark, one header
// row, comma-separated, quoted fields may hold commas, quotes and line breaks) or JSON (an
// array of objects keyed by the same column names). The key column is "mac" or "serial";
// "ip", "mask", "gateway", "dhcp" (yes/no), "new_serial" and the parameters (by ASCII key or
// Chinese name) are optional; an empty value leaves the device's value as it is. Only the form
// is checked here: whether the values fit together and fit the devices is checkPlan's part.
namespace tandrel {

enum class PlanFormat { Csv, Json };

struct PlanRead {
    SitePlan plan;                      // meaningful only without problems
    std::vector<PlanProblem> problems;  // in line order within each kind of check

    bool ok() const { return problems.empty(); }
};

// Plan files larger than this are refused unread.
inline constexpr std::size_t kMaxPlanFileBytes = 4 * 1024 * 1024;

PlanRead readPlanCsv(std::string_view text);
PlanRead readPlanJson(std::string_view text);
PlanRead readPlanText(std::string_view text, PlanFormat format);

// The format of a plan file: by its extension (.csv or .json, any case), else JSON when the
// text starts with '[' (after a byte-order mark and blanks), else CSV.
PlanFormat planFormatFor(const std::string& path, std::string_view text);

// Reads and parses the file (UTF-8 path); a problem at line 0 when it cannot be opened, is no
// regular file, or is larger than kMaxPlanFileBytes.
PlanRead readPlanFile(const std::string& path);

// What a front end shows before a problem's text: "第3行：", or nothing for line 0 (the file
// as a whole).
UiText planLineLabel(const PlanProblem& problem);

}  // namespace tandrel
