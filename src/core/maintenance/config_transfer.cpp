#include "core/maintenance/config_transfer.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/address_lease.h"
#include "core/device_login.h"
#include "core/file_checks.h"
#include "core/maintenance/config_block.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "core/run_rows.h"
#include "core/run_workers.h"
#include "core/status_texts.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"

namespace tandrel {
namespace {

// A device's status text and whether it is the outcome the operation asked for.
struct DeviceResult {
    UiText text;
    bool ok = false;
};

void writePreview(SelectedRows& rows, const UiText& text) {
    for (int row = 0; row < rows.rowCount(); ++row) rows.setPreview(row, text);
}

RowCounts refuseEveryRow(SelectedRows& rows, const UiText& refusal) {
    for (int row = 0; row < rows.rowCount(); ++row) rows.setStatus(row, RowStatus::failed(refusal));
    return {.failed = rows.rowCount()};
}

DeviceResult verifyDevice(ClientHandle* session, const ConfigBlock& fileBlock) {
    if (!hasConfigMarker(fileBlock)) return {kStatusMismatch, false};
    ConfigBlock deviceBlock{};
    if (NetLib_GetParam(session, param::kConfigImage, deviceBlock.data(), deviceBlock.size()) !=
        kNetLibOk)
        return {kStatusMismatch, false};
    const ConfigComparison comparison = compareConfigBlocks(fileBlock, deviceBlock);
    return {comparison.text, comparison.consistent};
}

// Walks the rows (up to `jobs` devices at once): marks each with `progressText`, logs into its
// device and writes the text `work` returns for the session as the row's status. A row
// without a record keeps the mark; one whose device cannot be reached says so and the walk
// goes on. `work` is called from up to `jobs` threads at once.
RowCounts forEachDeviceSession(SelectedRows& rows, int jobs, const char* progressText,
                               const std::function<DeviceResult(ClientHandle*)>& work,
                               const std::stop_token& stop) {
    SharedRowCounts counts;
    serveRows(
        rows, jobs,
        [&](int row) {
            rows.setStatus(row, RowStatus::busy(progressText));
            const std::optional<FoundDevice> device = rows.device(row);
            if (!device) {
                counts.add(RowOutcome::Skipped);
                return true;
            }
            const AddressLease lease(device->info.ip());
            ClientHandlePtr session = loginToDevice(*device);
            if (!session) {
                rows.setStatus(row, RowStatus::failed(kStatusCannotConnect));
                counts.add(RowOutcome::Failed);
                return true;
            }
            const DeviceResult result = work(session.get());
            rows.setStatus(row, result.ok ? RowStatus::succeeded(result.text)
                                          : RowStatus::failed(result.text));
            counts.add(result.ok ? RowOutcome::Succeeded : RowOutcome::Failed);
            NetLib_Logout(std::move(session));
            return true;
        },
        stop);
    return counts.finish(rows.rowCount());
}

}  // namespace

RowCounts runConfigImport(SelectedRows& liveRows, const std::string& path, int jobs,
                          std::stop_token stop) {
    RunRows rows(liveRows);
    writePreview(rows, maintenance_text::kImportOperation);
    if (const auto refusal = configImageRefusal(path)) return refuseEveryRow(rows, *refusal);
    return forEachDeviceSession(
        rows, jobs, maintenance_text::kImporting,
        [&](ClientHandle* session) {
            const bool imported = NetLib_ImportConfig(session, path) == kNetLibOk;
            return DeviceResult{
                imported ? maintenance_text::kImportSucceeded : maintenance_text::kImportFailed,
                imported};
        },
        stop);
}

RowCounts runConfigVerify(SelectedRows& liveRows, const std::string& path, int jobs,
                          std::stop_token stop) {
    RunRows rows(liveRows);
    writePreview(rows, maintenance_text::kVerifyOperation);
    std::optional<UiText> refusal = configImageRefusal(path);
    const auto bytes = refusal ? std::nullopt : readFileStart(path, kConfigBlockSize);
    if (!refusal && !bytes) refusal = UiText(kStatusCannotOpenFile);
    if (refusal) return refuseEveryRow(rows, *refusal);
    // A shorter file leaves the rest of the block zero.
    ConfigBlock fileBlock{};
    std::copy(bytes->begin(), bytes->end(), fileBlock.begin());
    return forEachDeviceSession(
        rows, jobs, maintenance_text::kVerifying,
        [&](ClientHandle* session) { return verifyDevice(session, fileBlock); }, stop);
}

}  // namespace tandrel
