#pragma once

#include <optional>

#include "core/row_counts.h"
#include "core/ui_text.h"

// What happened to one row of a run, as a value: the front ends render its text, and the
// outcome, the JSON "ok" and the upgrade bar follow its kind, never its words.
namespace tandrel {

enum class StatusKind {
    None,        // nothing yet
    Busy,        // the work on the device is under way
    Succeeded,   // acknowledged, confirmed, or a value read back
    Failed,      // refused, unreachable, or not confirmed
    Skipped,     // left without the change: declined, not set, never reached
    Cancelled,   // stopped by the user before or during its work
    Unverified,  // sent, with no acknowledgement and no confirmation asked for
};

struct RowStatus {
    StatusKind kind = StatusKind::None;
    UiText text;
    std::optional<int> progress;  // the device's own progress report, percent
    std::optional<int> sent;      // the share of a file sent so far, percent

    static RowStatus busy(UiText text) { return {StatusKind::Busy, std::move(text), {}, {}}; }
    static RowStatus succeeded(UiText text) {
        return {StatusKind::Succeeded, std::move(text), {}, {}};
    }
    static RowStatus failed(UiText text) { return {StatusKind::Failed, std::move(text), {}, {}}; }
    static RowStatus skipped(UiText text) { return {StatusKind::Skipped, std::move(text), {}, {}}; }
    static RowStatus cancelled(UiText text) {
        return {StatusKind::Cancelled, std::move(text), {}, {}};
    }
    static RowStatus unverified(UiText text) {
        return {StatusKind::Unverified, std::move(text), {}, {}};
    }

    bool empty() const { return kind == StatusKind::None && text.empty(); }
    bool operator==(const RowStatus&) const = default;
};

// How a finished row counts. Busy and None count as skipped: the run never finished them.
RowOutcome outcomeOf(StatusKind kind);

// The JSON "ok" of a row: true when acknowledged or confirmed, false when it failed or was not
// done, nullopt (null) when it was sent without an acknowledgement and not confirmed.
std::optional<bool> okOf(StatusKind kind);

}  // namespace tandrel
