#pragma once

#include <string>
#include <string_view>

#include "core/plan/site_plan.h"
#include "verbs.h"

// plan apply: a checked site plan sent to the devices one search found, and one result row
// per plan row.
namespace tandrel::cli {

// The JSON key of a result row's plan line.
inline constexpr std::string_view kPlanLineKey = "line";

struct PlanApplyOptions {
    std::string onConflict = "ask";
};

// Checks the plan against the devices (problems: exit 2, nothing sent), applies it to the
// working set, confirms what went over UDP by a second search and prints one row per plan row: its
// line, then the selected list's columns (TSV), or every row column keyed as the column table says
// plus "line" and "ok" (JSON). A row whose device is not in the working set reads "未找到" and
// fails.
int runPlanApply(const SitePlan& plan, const PlanApplyOptions& options, VerbContext& context);

}  // namespace tandrel::cli
