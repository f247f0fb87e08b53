#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "core/found_device.h"
#include "core/selected_rows.h"

namespace tandrel::cli {

// The CLI's selected list: one row per record of the working set, held in memory. Rows may be
// written from worker threads; the list is printed once the verb has finished.
class CliRows : public SelectedRows {
  public:
    // `selected` are the records of the working set, in device-list order.
    explicit CliRows(std::vector<FoundDevice> selected);

    int rowCount() const override;
    std::optional<FoundDevice> device(int row) const override;
    UiText preview(int row) const override;
    RowStatus status(int row) const override;
    void setPreview(int row, const UiText& preview) override;
    void setStatus(int row, const RowStatus& status) override;
    void setProgress(int row, int percent) override;
    void setTransferProgress(int row, int percent) override;

    std::vector<SelectedRow> snapshot() const;

    // Told of every status write, after it is made, on the writing thread. Set it before the
    // verb runs.
    using StatusListener = std::function<void(int row, StatusKind kind)>;
    void setStatusListener(StatusListener listener) { m_statusListener = std::move(listener); }

  private:
    bool valid(int row) const;

    StatusListener m_statusListener;
    mutable std::mutex m_mutex;
    std::vector<SelectedRow> m_rows;  // the count and records never change
};

}  // namespace tandrel::cli
