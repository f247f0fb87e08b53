/*
 * Runs plan apply. The plan is checked against the found devices, turned into steps for the
 * working set, applied, confirmed by a second search and printed. planResults walks the plan's
 * rows and the steps side by side, so a plan row without a step still prints, as a failure.
 * context.rowChanges is set to map a selected row back to its plan row's changes.
 */
#include "plan_apply_run.h"

#include <algorithm>

#include "conflict_policy.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/plan/plan_apply.h"
#include "core/plan/plan_changes.h"
#include "core/plan/plan_checker.h"
#include "core/plan/plan_reader.h"
#include "core/plan/plan_texts.h"
#include "translations/Translation.h"

namespace tandrel::cli {
namespace {

// One printed row: a plan row and what became of it.
struct PlanResult {
    int line = 0;
    FoundDevice device;  // empty for a row that names no device of the working set
    UiText preview;
    RowStatus status;
};

// Linear search for the step built for a working-set row index; returns nullptr when no step uses
// that index.
const PlanStep* stepOfRow(const std::vector<PlanStep>& steps, int row) {
    const auto it =
        std::find_if(steps.begin(), steps.end(), [row](const PlanStep& s) { return s.row == row; });
    return it == steps.end() ? nullptr : &*it;
}

std::vector<PlanResult> planResults(const SitePlan& plan, const std::vector<PlanStep>& steps,
                                    const std::vector<SelectedRow>& rows) {
    std::vector<PlanResult> results;
    std::size_t next = 0;  // steps are in plan order, a subsequence of the plan's rows
    for (const PlanRow& planRow : plan.rows) {
        if (next < steps.size() && steps[next].planRow.line == planRow.line) {
            const SelectedRow& row = rows.at(static_cast<std::size_t>(steps[next++].row));
            results.push_back({planRow.line, row.device, row.preview, row.status});
            continue;
        }
        // Without a device, the changes are computed from the plan row alone (nullptr device), and
        // the status is a failure with the not-found text.
        results.push_back({planRow.line,
                           {},
                           UiText::verbatim(changesText(planRowChanges(planRow, nullptr))),
                           RowStatus::failed(plan_text::kRowNotFound)});
    }
    return results;
}

void printResults(const std::vector<PlanResult>& results, VerbContext& context) {
    const bool json = context.format == OutputFormat::Json;
    std::vector<ListRow> listed;
    for (std::size_t i = 0; i < results.size(); ++i)
        listed.push_back(
            {static_cast<int>(i), &results[i].device, &results[i].preview, &results[i].status});
    // ListRow holds pointers into results; results is not changed while the table is built, so
    // they stay valid.
    TextTable table = listTable(json ? jsonRowColumns() : selectedListColumns(), listed, json);
    // The plan line becomes the first column: the "line" key in JSON, the translated header
    // otherwise. The loop below inserts the matching cell into each row.
    table.headers.insert(
        table.headers.begin(),
        json ? std::string(kPlanLineKey) : Translation::renderUtf8(UiText(plan_text::kLineHeader)));
    for (std::size_t i = 0; i < results.size(); ++i) {
        auto& cells = table.rows[i];
        cells.insert(cells.begin(), std::to_string(results[i].line));
        // Each row also gets an ok flag derived from its status kind.
        table.ok.push_back(okOf(results[i].status.kind));
    }
    printTable(context.out, table, context.format);
}

void printProblems(std::ostream& err, const std::vector<PlanProblem>& problems) {
    for (const PlanProblem& problem : problems)
        err << "tandrel-cli: " << Translation::renderUtf8(planLineLabel(problem))
            << Translation::renderUtf8(problem.text) << '\n';
}

}  // namespace

int runPlanApply(const SitePlan& plan, const PlanApplyOptions& options, VerbContext& context) {
    // Any plan problem ends the run before steps are built or anything is sent. Each problem is
    // printed with its line label.
    if (const auto problems = checkPlan(plan, *context.devices); !problems.empty()) {
        printProblems(context.err, problems);
        return kExitUsageError;
    }
    const std::vector<PlanStep> steps = planSteps(plan, context.rows);
    // steps is copied into the lambda, so it stays valid for as long as context holds the
    // callback, even after runPlanApply returns.
    context.rowChanges = [&context, steps](const SelectedRow& row) {
        // The device id maps back to its working-set row; a row with no step yields no changes.
        const int index = context.rows.rowOfDevice(row.device.id);
        const PlanStep* step = stepOfRow(steps, index);
        return step ? planRowChanges(step->planRow, &row.device) : std::vector<ValueChange>{};
    };
    ConflictPolicyPrompter prompter(context.prompter, conflictPolicyNamed(options.onConflict));
    const PlanApplyTools tools{netLibConnector(),     systemAddressProbe(),   prompter,
                               networkRecordSender(), context.adapterAddress, context.jobs};
    const PlanApplyResult applied = applyPlan(context.rows, steps, tools, context.stop);
    // What went over UDP is confirmed by a second search (unless --no-verify); a sent row the
    // search does not show as sent fails.
    confirmSentRows(context, applied.sent);
    // Results are read only after confirmSentRows, so a sent row that the second search failed is
    // printed as failed.
    const std::vector<PlanResult> results = planResults(plan, steps, context.rows.startedRows());
    printResults(results, context);
    // Not-found rows count against success. An empty plan counts as all succeeded, because all_of
    // over nothing is true.
    const bool allOk = std::all_of(results.begin(), results.end(), [](const PlanResult& r) {
        return outcomeOf(r.status.kind) == RowOutcome::Succeeded;
    });
    return allOk ? kExitAllSucceeded : kExitSomeRowFailed;
}

}  // namespace tandrel::cli
