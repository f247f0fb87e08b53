/*
 * Runs configuration import and verification over the selected rows, one device after another on
 * the calling thread. Each run first labels every row's preview column with the operation, then
 * checks the file once. If the file is refused, the refusal is written to every row's status and
 * no device is contacted. Otherwise each row is marked in progress and its device is looked up.
 * The code then logs in with the device's address, port, netmask and gateway, writes a final
 * status text for the row and logs out.
 */
#include "maintenance/config_transfer.h"

#include <algorithm>
#include <optional>

#include "maintenance/config_block.h"
#include "maintenance/maintenance_texts.h"
#include "maintenance/page_files.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"

namespace tandrel {
namespace {

void writeColumn(SelectedRows& rows, int column, const std::string& text) {
    for (int row = 0; row < rows.rowCount(); ++row) rows.setCellText(row, column, text);
}

ClientHandlePtr loginTo(const DeviceInfo& device) {
    return NetLib_Login(device.ip(), device.port(), device.rawText(DeviceInfo::kNetmask),
                        device.rawText(DeviceInfo::kGateway));
}

// The text that stops the operation for every row before any device is contacted.
std::optional<std::string> refuseFile(const std::string& path) {
    // A refusal from pagePathRefusal takes precedence over the existence check.
    if (auto refusal = pagePathRefusal(path)) return refusal;
    if (!pageFileExists(path)) return std::string(maintenance_text::kCannotOpenFile);
    return std::nullopt;
}

std::string verifyDevice(ClientHandle* session, const ConfigBlock& fileBlock) {
    // A file block without the configuration marker is reported as a mismatch before the device is
    // asked for anything.
    if (!hasConfigMarker(fileBlock)) return maintenance_text::kMismatch;
    ConfigBlock deviceBlock{};
    // A failed read of the device's configuration image also counts as a mismatch rather than as a
    // connection error.
    if (NetLib_GetParam(session, param::kConfigImage, deviceBlock.data(), deviceBlock.size()) != 0)
        return maintenance_text::kMismatch;
    return compareConfigBlocks(fileBlock, deviceBlock);
}

}  // namespace

void runConfigImport(SelectedRows& rows, const std::string& path) {
    writeColumn(rows, kColumnPreview, maintenance_text::kImportOperation);
    if (const auto refusal = refuseFile(path)) {
        writeColumn(rows, kColumnStatus, *refusal);
        return;
    }
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.setCellText(row, kColumnStatus, maintenance_text::kImporting);
        DeviceInfo device;
        // A row without a matching selected device keeps the in-progress status written just
        // above.
        if (!rows.findSelectedDevice(row, device)) continue;
        ClientHandlePtr session = loginTo(device);
        if (!session) {
            rows.setCellText(row, kColumnStatus, maintenance_text::kCannotConnect);
            continue;
        }
        // Any nonzero result is shown as an import failure; the code itself is not shown.
        const int result = NetLib_ImportConfig(session.get(), path);
        rows.setCellText(
            row, kColumnStatus,
            result == 0 ? maintenance_text::kImportSucceeded : maintenance_text::kImportFailed);
        // The session is moved into the logout call, so it is not used again afterwards.
        NetLib_Logout(std::move(session));
    }
}

void runConfigVerify(SelectedRows& rows, const std::string& path) {
    writeColumn(rows, kColumnPreview, maintenance_text::kVerifyOperation);
    std::optional<std::string> refusal = refuseFile(path);
    // Only the first kConfigBlockSize bytes are read. A file that passes the checks but yields no
    // bytes is reported as one that cannot be opened.
    const auto bytes = refusal ? std::nullopt : readFileStart(path, kConfigBlockSize);
    if (!refusal && !bytes) refusal = maintenance_text::kCannotOpenFile;
    if (refusal) {
        writeColumn(rows, kColumnStatus, *refusal);
        return;
    }
    // A shorter file leaves the rest of the block zero.
    ConfigBlock fileBlock{};
    std::copy(bytes->begin(), bytes->end(), fileBlock.begin());
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.setCellText(row, kColumnStatus, maintenance_text::kVerifying);
        DeviceInfo device;
        if (!rows.findSelectedDevice(row, device)) continue;
        ClientHandlePtr session = loginTo(device);
        if (!session) {
            rows.setCellText(row, kColumnStatus, maintenance_text::kCannotConnect);
            continue;
        }
        rows.setCellText(row, kColumnStatus, verifyDevice(session.get(), fileBlock));
        NetLib_Logout(std::move(session));
    }
}

}  // namespace tandrel
