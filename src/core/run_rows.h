#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/selected_rows.h"

namespace tandrel {

// The devices a run started with. Taken from the working set when the run starts, it answers
// every later question of the run (row count, cells, device records) as of that moment, and
// passes every cell write on to the row that shows the same device now. Ticking, unticking or
// a new search during the run therefore neither changes which devices the run serves nor sends
// one device's result to another device's row; a result whose device is no longer listed is
// dropped from the view while the work on the device goes on. Safe to use from many threads.
class RunRows : public SelectedRows {
  public:
    explicit RunRows(SelectedRows& live);

    int rowCount() const override;
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    bool findSelectedDevice(int row, DeviceInfo& out) const override;
    void setProgress(int row, int percent) override;
    void setTransferProgress(int row, int percent) override;

    // The key of the run's row `row` in the live list.
    RowKey key(int row) const;

  private:
    bool valid(int row) const;

    SelectedRows& m_live;
    mutable std::mutex m_mutex;
    std::vector<StartedRow> m_rows;  // the count and keys never change; cells follow the writes
};

}  // namespace tandrel
