#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/found_device.h"
#include "core/row_status.h"
#include "core/ui_text.h"

namespace tandrel {

// One row of the selected list: its own device record, what the current operation is about
// to do ("操作预览") and what came of it ("状态").
struct SelectedRow {
    FoundDevice device;
    UiText preview;
    RowStatus status;
};

// The working set as an operation sees it: the selected list's rows, each tied to its own
// device record. The GUI's adapter may be called from any thread; its writes arrive on the UI
// thread in the order they were made.
class SelectedRows {
  public:
    virtual ~SelectedRows() = default;
    virtual int rowCount() const = 0;
    // The row's record; nullopt for a row that is not there.
    virtual std::optional<FoundDevice> device(int row) const = 0;
    virtual UiText preview(int row) const = 0;
    virtual RowStatus status(int row) const = 0;
    virtual void setPreview(int row, const UiText& preview) = 0;
    virtual void setStatus(int row, const RowStatus& status) = 0;
    // A file transfer's progress for the row's status, in order with its other writes: the
    // device's own progress, and the share of the file sent before the device reports. The
    // next setStatus ends both.
    virtual void setProgress(int row, int percent);
    virtual void setTransferProgress(int row, int percent);

    // Every row, as one consistent picture of the list.
    virtual std::vector<SelectedRow> startedRows() const;
    // Writes to the row that shows the record `deviceId` now; dropped when none does.
    virtual void setDevicePreview(std::uint64_t deviceId, const UiText& preview);
    virtual void setDeviceStatus(std::uint64_t deviceId, const RowStatus& status);
    virtual void setDeviceProgress(std::uint64_t deviceId, int percent);
    virtual void setDeviceTransferProgress(std::uint64_t deviceId, int percent);

    // The row that shows the record `deviceId` now; -1 when none does.
    int rowOfDevice(std::uint64_t deviceId) const;

    // Blanks the status of every row, and the preview too when alsoPreview is set.
    void clearResultColumns(bool alsoPreview);
};

}  // namespace tandrel
