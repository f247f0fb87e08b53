/*
 * Builds the row helpers of SelectedRows on its pure virtual accessors, so an adapter only has to
 * supply rowCount, device, preview, status, setPreview and setStatus. The device-keyed setters
 * find the row with a linear scan on each call and drop the write when no row shows that record.
 * The progress setters read the whole status, change one field and write it back, so the other
 * fields keep their values.
 */
#include "core/selected_rows.h"

namespace tandrel {

void SelectedRows::setProgress(int row, int percent) {
    RowStatus current = status(row);
    current.progress = percent;
    setStatus(row, current);
}

void SelectedRows::setTransferProgress(int row, int percent) {
    RowStatus current = status(row);
    current.sent = percent;
    setStatus(row, current);
}

std::vector<SelectedRow> SelectedRows::startedRows() const {
    std::vector<SelectedRow> rows;
    // A row whose device is nullopt is left out, so the result can be shorter than rowCount.
    for (int row = 0; row < rowCount(); ++row) {
        std::optional<FoundDevice> found = device(row);
        if (!found) continue;
        rows.push_back({std::move(*found), preview(row), status(row)});
    }
    return rows;
}

int SelectedRows::rowOfDevice(std::uint64_t deviceId) const {
    for (int row = 0; row < rowCount(); ++row) {
        const std::optional<FoundDevice> found = device(row);
        // The first match wins, so with duplicate ids any later row with that id is never reached.
        if (found && found->id == deviceId) return row;
    }
    return -1;
}

void SelectedRows::setDevicePreview(std::uint64_t deviceId, const UiText& preview) {
    if (const int row = rowOfDevice(deviceId); row >= 0) setPreview(row, preview);
}

void SelectedRows::setDeviceStatus(std::uint64_t deviceId, const RowStatus& status) {
    if (const int row = rowOfDevice(deviceId); row >= 0) setStatus(row, status);
}

void SelectedRows::setDeviceProgress(std::uint64_t deviceId, int percent) {
    if (const int row = rowOfDevice(deviceId); row >= 0) setProgress(row, percent);
}

void SelectedRows::setDeviceTransferProgress(std::uint64_t deviceId, int percent) {
    if (const int row = rowOfDevice(deviceId); row >= 0) setTransferProgress(row, percent);
}

void SelectedRows::clearResultColumns(bool alsoPreview) {
    for (int row = 0; row < rowCount(); ++row) {
        // An empty RowStatus and an empty UiText blank the columns.
        setStatus(row, {});
        if (alsoPreview) setPreview(row, {});
    }
}

}  // namespace tandrel
