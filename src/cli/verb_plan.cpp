// plan check: a site plan read, checked against the devices one search found, and listed
// row by row with what it would change; nothing is sent. plan apply: the same plan sent.
#include <memory>
#include <string>
#include <vector>

#include "conflict_policy.h"
#include "core/plan/plan_changes.h"
#include "core/plan/plan_checker.h"
#include "core/plan/plan_match.h"
#include "core/plan/plan_reader.h"
#include "core/plan/plan_texts.h"
#include "plan_apply_run.h"
#include "translations/Translation.h"
#include "verbs.h"

namespace tandrel::cli {
namespace {

struct PlanState {
    std::string path;
    PlanRead read;
    bool apply = false;  // plan apply was chosen, else plan check
    PlanApplyOptions applyOptions;
};

// Each problem on its own line, after its line label: "第3行：IP地址格式错误：1.2.3".
void printProblems(std::ostream& err, const std::vector<PlanProblem>& problems) {
    for (const PlanProblem& problem : problems)
        err << "tandrel-cli: " << Translation::renderUtf8(planLineLabel(problem))
            << Translation::renderUtf8(problem.text) << '\n';
}

// The file's own problems, before the search.
int readPlan(PlanState& state, std::ostream& err) {
    state.read = readPlanFile(state.path);
    if (state.read.ok()) return kExitAllSucceeded;
    printProblems(err, state.read.problems);
    return kExitUsageError;
}

// One line per row: its line, the device found (MAC and address) or "未找到", the changes.
int checkPlanRows(const SitePlan& plan, VerbContext& context) {
    const std::vector<FoundDevice>& devices = *context.devices;
    const auto problems = checkPlan(plan, devices);
    if (!problems.empty()) {
        printProblems(context.err, problems);
        return kExitUsageError;
    }
    const PlanMatch match = matchPlan(plan, devices);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlanRow& row = plan.rows[i];
        const FoundDevice* device = match.deviceOf[i] ? &devices[*match.deviceOf[i]] : nullptr;
        context.out << row.line << '\t';
        if (device)
            context.out << device->info.mac() << '\t' << device->info.ip();
        else
            context.out << Translation::renderUtf8(UiText(plan_text::kRowNotFound)) << '\t';
        context.out << '\t' << changesText(planRowChanges(row, device)) << '\n';
    }
    return match.unmatchedLines.empty() ? kExitAllSucceeded : kExitSomeRowFailed;
}

VerbParts setupPlan(CLI::App& command) {
    auto state = std::make_shared<PlanState>();
    command.require_subcommand(1);
    CLI::App* check =
        command.add_subcommand("check", "Check a site plan against the devices; nothing is sent");
    check->add_option("FILE", state->path, "the site plan (CSV or JSON)")->required();
    CLI::App* apply = command.add_subcommand(
        "apply", "Apply a site plan: parameters, then serial number and network settings");
    apply->add_option("FILE", state->path, "the site plan (CSV or JSON)")->required();
    apply->add_option("--on-conflict", state->applyOptions.onConflict, kConflictPolicyHelp)
        ->check(CLI::IsMember({"ask", "continue", "skip"}));
    apply->callback([state] { state->apply = true; });
    return {[state](VerbContext& context) {
                return state->apply ? runPlanApply(state->read.plan, state->applyOptions, context)
                                    : checkPlanRows(state->read.plan, context);
            },
            [state](std::ostream& err) { return readPlan(*state, err); }};
}

const VerbRegistrar kPlan(Verb{
    .name = "plan",
    .description = "Check a site plan against the devices that answer (plan check FILE), or "
                   "apply it (plan apply FILE)",
    .printsSelectedList = false,
    // plan check sets no row's status, so only plan apply's rows reach the run record.
    .sendsChanges = true,
    .setupParts = setupPlan,
});

}  // namespace
}  // namespace tandrel::cli
