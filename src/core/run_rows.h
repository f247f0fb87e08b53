#pragma once

#include <mutex>
#include <vector>

#include "core/selected_rows.h"

namespace tandrel {

// The devices a run started with. Taken from the working set when the run starts, it answers
// every later question of the run (row count, records, previews, statuses) as of that moment,
// and passes every write on to the row that shows the same record now. A new search during the
// run therefore neither changes which devices the run serves nor sends one device's result to
// another device's row; a result whose record is no longer listed is dropped from the view
// while the work on the device goes on. Safe to use from many threads.
class RunRows : public SelectedRows {
  public:
    explicit RunRows(SelectedRows& live);

    int rowCount() const override;
    std::optional<FoundDevice> device(int row) const override;
    UiText preview(int row) const override;
    RowStatus status(int row) const override;
    void setPreview(int row, const UiText& preview) override;
    void setStatus(int row, const RowStatus& status) override;
    void setProgress(int row, int percent) override;
    void setTransferProgress(int row, int percent) override;

  private:
    bool valid(int row) const;

    SelectedRows& m_live;
    mutable std::mutex m_mutex;
    std::vector<SelectedRow> m_rows;  // the count and records never change
};

}  // namespace tandrel
