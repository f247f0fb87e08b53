#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/list_columns.h"
#include "protocol/device_info.h"

namespace tandrel {

// Columns of the selected list that the operations use.
inline constexpr int kColumnIp = 2;
inline constexpr int kColumnMac = 3;
inline constexpr int kColumnPreview = 6;  // 操作预览
inline constexpr int kColumnStatus = 7;   // 状态

// Names the device a row showed: its MAC text (column 3) and how many rows above it showed the
// same text. The rows of the list may be rebuilt (ticks, a new search); the key finds the
// device's row again, or tells that it is no longer listed.
struct RowKey {
    std::string mac;
    int occurrence = 0;
    bool operator==(const RowKey&) const = default;
};

// One row as a run found it when it started: its key, its cells and its device record (none
// when no discovered record has the row's MAC).
struct StartedRow {
    RowKey key;
    SelectedListRow cells;
    std::optional<DeviceInfo> record;
};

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
    // The share of the file sent to the row's device so far, in percent, while the file goes
    // out and before the device reports progress; reported and ended like the progress.
    virtual void setTransferProgress(int /*row*/, int /*percent*/) {}

    // Every row with its key, cells and record, as one consistent picture of the list.
    virtual std::vector<StartedRow> startedRows() const;
    // Writes into the row that shows the keyed device now; dropped when none does.
    virtual void setDeviceCellText(const RowKey& key, int column, const std::string& text);
    // Progress for the row that shows the keyed device now; dropped when none does.
    virtual void setDeviceProgress(const RowKey& key, int percent);
    virtual void setDeviceTransferProgress(const RowKey& key, int percent);

    // The row that shows the keyed device now; -1 when none does.
    int rowOfKey(const RowKey& key) const;

    // Blanks column 7 of every row, and column 6 too when alsoPreview is set.
    void clearResultColumns(bool alsoPreview) {
        for (int row = 0; row < rowCount(); ++row) {
            setCellText(row, kColumnStatus, {});
            if (alsoPreview) setCellText(row, kColumnPreview, {});
        }
    }
};

// The keys of rows that show these MAC texts, top row first.
std::vector<RowKey> rowKeysOf(const std::vector<std::string>& macs);
// The index of the key in `macs` (the MAC texts of the rows, top row first); -1 when absent.
int rowOfKeyIn(const std::vector<std::string>& macs, const RowKey& key);

}  // namespace tandrel
