#include "core/params/param_run.h"

#include <atomic>

#include "core/run_rows.h"
#include "core/run_workers.h"
#include "core/status_texts.h"

namespace tandrel {

namespace {

using RowOperation = std::function<ParamOutcome(const ParamEntry&, const DeviceInfo&)>;

ParamRunResult runOverRows(SelectedRows& liveRows, int entryIndex, bool isSet,
                           const RowOperation& operation, std::stop_token stop, int jobs) {
    const auto& table = ParamTable();
    if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= table.size()) return {};
    const ParamEntry& entry = table[static_cast<std::size_t>(entryIndex)];

    RunRows rows(liveRows);
    ParamRunResult result;
    result.rows = rows.rowCount();
    const std::string preview = paramRunPreview(isSet, entry);
    for (int row = 0; row < result.rows; ++row) rows.setCellText(row, kColumnPreview, preview);

    const std::string busy = isSet ? "设置中……" : "查询中……";
    std::atomic<int> failed{0};
    serveRows(
        rows, jobs,
        [&](int row) {
            rows.setCellText(row, kColumnStatus, busy);
            DeviceInfo device;
            if (!rows.findSelectedDevice(row, device)) {
                rows.setCellText(row, kColumnStatus, kStatusFailed);
                ++failed;
                return true;
            }
            const ParamOutcome outcome = operation(entry, device);
            rows.setCellText(row, kColumnStatus, outcome.text);
            if (!outcome.ok) ++failed;
            return true;
        },
        stop);
    result.failed = failed;
    return result;
}

}  // namespace

std::string paramRunPreview(bool isSet, const ParamEntry& entry) {
    return std::string(isSet ? "设置" : "查询") + " \"" + std::string(entry.name) + "\"";
}

ParamRunResult runParamSet(SelectedRows& rows, int entryIndex, const ValueChoice& valueChoice,
                           ParamConnector& connector, std::stop_token stop, int jobs) {
    return runOverRows(
        rows, entryIndex, true,
        [&](const ParamEntry& entry, const DeviceInfo& device) {
            return setParameter(entry, device, valueChoice ? valueChoice() : -1, connector);
        },
        stop, jobs);
}

ParamRunResult runParamQuery(SelectedRows& rows, int entryIndex, ParamConnector& connector,
                             std::stop_token stop, int jobs) {
    return runOverRows(
        rows, entryIndex, false,
        [&](const ParamEntry& entry, const DeviceInfo& device) {
            return queryParameter(entry, device, connector);
        },
        stop, jobs);
}

}  // namespace tandrel
