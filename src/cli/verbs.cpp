/*
 * Holds the process-wide verb list and turns a runner status and row outcomes into the verb's exit
 * status.
 */
#include "verbs.h"

#include <algorithm>

namespace tandrel::cli {

std::vector<Verb>& verbRegistry() {
    // A function-local static exists before first use, so registrars in other files may push into
    // it during static initialisation.
    static std::vector<Verb> verbs;
    return verbs;
}

void confirmSentRows(VerbContext& context, const std::vector<ConfirmRow>& sent) {
    if (context.confirmSent && !sent.empty()) context.confirmSent(sent);
}

int exitStatusForRows(const std::vector<SelectedRow>& rows) {
    const bool allSucceeded = std::all_of(rows.begin(), rows.end(), [](const SelectedRow& row) {
        return outcomeOf(row.status.kind) == RowOutcome::Succeeded;
    });
    return allSucceeded ? kExitAllSucceeded : kExitSomeRowFailed;
}

int verbExitStatus(int runnerStatus, const std::vector<SelectedRow>& rows) {
    // A runner's own refusal or failure overrides whatever the rows show.
    if (runnerStatus != kExitAllSucceeded) return runnerStatus;
    return exitStatusForRows(rows);
}

}  // namespace tandrel::cli
