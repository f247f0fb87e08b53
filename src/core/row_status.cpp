/*
 * Maps a row's status kind to how the row counts and to its JSON "ok" value; Unverified counts as
 * succeeded yet reports no "ok" value.
 */
#include "core/row_status.h"

namespace tandrel {

RowOutcome outcomeOf(StatusKind kind) {
    switch (kind) {
        case StatusKind::Succeeded:
        case StatusKind::Unverified:
            return RowOutcome::Succeeded;
        case StatusKind::Failed:
            return RowOutcome::Failed;
        case StatusKind::None:
        case StatusKind::Busy:
        case StatusKind::Skipped:
        case StatusKind::Cancelled:
            return RowOutcome::Skipped;
    }
    // Reached only for a value outside the listed enumerators, which then counts as skipped.
    return RowOutcome::Skipped;
}

std::optional<bool> okOf(StatusKind kind) {
    if (kind == StatusKind::Unverified) return std::nullopt;
    return kind == StatusKind::Succeeded;
}

}  // namespace tandrel
