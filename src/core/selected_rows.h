#pragma once

#include <cstdint>
#include <string>

#include "protocol/device_info.h"

namespace tandrel {

// Columns of the selected list that the operations use.
inline constexpr int kColumnIp = 2;
inline constexpr int kColumnMac = 3;
inline constexpr int kColumnPreview = 6;  // 操作预览
inline constexpr int kColumnStatus = 7;   // 状态

// The working set as an operation sees it: the selected list's rows with their cells, and the
// device record behind each row. The GUI's adapter may be called from any thread; its cell
// writes arrive on the UI thread in the order they were made. Texts are UTF-8.
class SelectedRows {
  public:
    virtual ~SelectedRows() = default;
    virtual int rowCount() const = 0;
    virtual std::string cellText(int row, int column) const = 0;
    virtual void setCellText(int row, int column, const std::string& text) = 0;
    // The first discovered record whose MAC text equals the row's column 3 exactly.
    virtual bool findSelectedDevice(int row, DeviceInfo& out) const = 0;
    // A file transfer's progress in percent for the row, reported in order with its cell
    // writes; the next write to the row's status cell ends it. A front end with no place to
    // show progress ignores it.
    virtual void setProgress(int /*row*/, int /*percent*/) {}
    // The file bytes sent to the row's device so far, out of `total`, reported in order with
    // its cell writes while the file goes out, before the device reports progress; ended like
    // the progress.
    virtual void setBytesSent(int /*row*/, std::uint64_t /*sent*/, std::uint64_t /*total*/) {}

    // Blanks column 7 of every row, and column 6 too when alsoPreview is set.
    void clearResultColumns(bool alsoPreview) {
        for (int row = 0; row < rowCount(); ++row) {
            setCellText(row, kColumnStatus, {});
            if (alsoPreview) setCellText(row, kColumnPreview, {});
        }
    }
};

}  // namespace tandrel
