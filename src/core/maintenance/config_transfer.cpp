#include "core/maintenance/config_transfer.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/device_login.h"
#include "core/maintenance/config_block.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "core/run_rows.h"
#include "core/run_workers.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"

namespace tandrel {
namespace {

void writeColumn(SelectedRows& rows, int column, const std::string& text) {
    for (int row = 0; row < rows.rowCount(); ++row) rows.setCellText(row, column, text);
}

// The text that stops the operation for every row before any device is contacted.
std::optional<std::string> refuseFile(const std::string& path) {
    if (auto refusal = pagePathRefusal(path)) return refusal;
    if (!pageFileExists(path)) return std::string(maintenance_text::kCannotOpenFile);
    return std::nullopt;
}

std::string verifyDevice(ClientHandle* session, const ConfigBlock& fileBlock) {
    if (!hasConfigMarker(fileBlock)) return maintenance_text::kMismatch;
    ConfigBlock deviceBlock{};
    if (NetLib_GetParam(session, param::kConfigImage, deviceBlock.data(), deviceBlock.size()) != 0)
        return maintenance_text::kMismatch;
    return compareConfigBlocks(fileBlock, deviceBlock);
}

// Walks the rows (up to `jobs` devices at once): marks each with `progressText`, logs into its
// device and writes the text `work` returns for the session as the row's status. A row
// without a record keeps the mark; one whose device cannot be reached says so and the walk
// goes on. `work` is called from up to `jobs` threads at once.
void forEachDeviceSession(SelectedRows& rows, int jobs, const char* progressText,
                          const std::function<std::string(ClientHandle*)>& work) {
    serveRows(rows, jobs, [&](int row) {
        rows.setCellText(row, kColumnStatus, progressText);
        DeviceInfo device;
        if (!rows.findSelectedDevice(row, device)) return true;
        ClientHandlePtr session = loginToDevice(device);
        if (!session) {
            rows.setCellText(row, kColumnStatus, maintenance_text::kCannotConnect);
            return true;
        }
        rows.setCellText(row, kColumnStatus, work(session.get()));
        NetLib_Logout(std::move(session));
        return true;
    });
}

}  // namespace

void runConfigImport(SelectedRows& liveRows, const std::string& path, int jobs) {
    RunRows rows(liveRows);
    writeColumn(rows, kColumnPreview, maintenance_text::kImportOperation);
    if (const auto refusal = refuseFile(path)) {
        writeColumn(rows, kColumnStatus, *refusal);
        return;
    }
    forEachDeviceSession(rows, jobs, maintenance_text::kImporting, [&](ClientHandle* session) {
        return std::string(NetLib_ImportConfig(session, path) == 0
                               ? maintenance_text::kImportSucceeded
                               : maintenance_text::kImportFailed);
    });
}

void runConfigVerify(SelectedRows& liveRows, const std::string& path, int jobs) {
    RunRows rows(liveRows);
    writeColumn(rows, kColumnPreview, maintenance_text::kVerifyOperation);
    std::optional<std::string> refusal = refuseFile(path);
    const auto bytes = refusal ? std::nullopt : readFileStart(path, kConfigBlockSize);
    if (!refusal && !bytes) refusal = maintenance_text::kCannotOpenFile;
    if (refusal) {
        writeColumn(rows, kColumnStatus, *refusal);
        return;
    }
    // A shorter file leaves the rest of the block zero.
    ConfigBlock fileBlock{};
    std::copy(bytes->begin(), bytes->end(), fileBlock.begin());
    forEachDeviceSession(rows, jobs, maintenance_text::kVerifying,
                         [&](ClientHandle* session) { return verifyDevice(session, fileBlock); });
}

}  // namespace tandrel
