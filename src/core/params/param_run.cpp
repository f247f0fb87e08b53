/*
 * Drives a set or query of one table entry over the selected rows, with up to jobs rows in
 * progress at once through serveRows. runOverRows checks the entry index, sets every row's
 * preview, then for each row shows the busy text, takes its record, and runs the operation while
 * holding an AddressLease on the device's IP. The outcome goes into the row's status, and failures
 * are counted atomically because rows may be handled on several threads.
 */
#include "core/params/param_run.h"

#include "core/address_lease.h"
#include "core/composed_texts.h"

#include "core/translatable.h"

#include <atomic>

#include "core/run_rows.h"
#include "core/run_workers.h"
#include "core/status_texts.h"

namespace tandrel {

namespace {

using RowOperation = std::function<ParamOutcome(const ParamEntry&, const FoundDevice&)>;

ParamRunResult runOverRows(SelectedRows& liveRows, int entryIndex, bool isSet,
                           const RowOperation& operation, std::stop_token stop, int jobs) {
    const auto& table = ParamTable();
    // An out-of-range index returns an empty result and touches no row.
    if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= table.size()) return {};
    const ParamEntry& entry = table[static_cast<std::size_t>(entryIndex)];

    RunRows rows(liveRows);
    ParamRunResult result;
    result.rows = rows.rowCount();
    const UiText preview = paramRunPreview(isSet, entry);
    for (int row = 0; row < result.rows; ++row) rows.setPreview(row, preview);

    const RowStatus busy = RowStatus::busy(isSet ? TANDREL_TEXT("tandrel", "设置中……")
                                                 : TANDREL_TEXT("tandrel", "查询中……"));
    // Atomic because the row callback may run on several threads at once.
    std::atomic<int> failed{0};
    serveRows(
        rows, jobs,
        [&](int row) {
            rows.setStatus(row, busy);
            const std::optional<FoundDevice> device = rows.device(row);
            if (!device) {
                rows.setStatus(row, RowStatus::failed(kStatusFailed));
                ++failed;
                return true;
            }
            const ParamOutcome outcome = [&] {
                // The lease covers only the operation and is released before the status is
                // written.
                const AddressLease lease(device->info.ip());
                return operation(entry, *device);
            }();
            rows.setStatus(row, outcome.ok ? RowStatus::succeeded(outcome.text)
                                           : RowStatus::failed(outcome.text));
            if (!outcome.ok) ++failed;
            return true;
        },
        stop);
    result.failed = failed;
    return result;
}

}  // namespace

UiText paramRunPreview(bool isSet, const ParamEntry& entry) {
    return UiText(isSet ? composed::kParamSetPreview : composed::kParamQueryPreview,
                  {TextArg::text(entry.name)});
}

ParamRunResult runParamSet(SelectedRows& rows, int entryIndex, const ValueChoice& valueChoice,
                           ParamConnector& connector, std::stop_token stop, int jobs) {
    return runOverRows(
        rows, entryIndex, true,
        [&](const ParamEntry& entry, const FoundDevice& device) {
            // The choice is asked anew for each device; an empty ValueChoice passes -1, the
            // nothing-chosen index.
            return setParameter(entry, device, valueChoice ? valueChoice() : -1, connector);
        },
        stop, jobs);
}

ParamRunResult runParamQuery(SelectedRows& rows, int entryIndex, ParamConnector& connector,
                             std::stop_token stop, int jobs) {
    return runOverRows(
        rows, entryIndex, false,
        [&](const ParamEntry& entry, const FoundDevice& device) {
            // A query needs no value, so only the entry and the device are passed on.
            return queryParameter(entry, device, connector);
        },
        stop, jobs);
}

}  // namespace tandrel
