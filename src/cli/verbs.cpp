#include "verbs.h"

#include <algorithm>

namespace tandrel::cli {

std::vector<Verb>& verbRegistry() {
    static std::vector<Verb> verbs;
    return verbs;
}

int exitStatusForRows(const std::vector<SelectedRow>& rows) {
    const bool allSucceeded = std::all_of(rows.begin(), rows.end(), [](const SelectedRow& row) {
        return outcomeOf(row.status.kind) == RowOutcome::Succeeded;
    });
    return allSucceeded ? kExitAllSucceeded : kExitSomeRowFailed;
}

int verbExitStatus(int runnerStatus, const std::vector<SelectedRow>& rows) {
    if (runnerStatus != kExitAllSucceeded) return runnerStatus;
    return exitStatusForRows(rows);
}

}  // namespace tandrel::cli
