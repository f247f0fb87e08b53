#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <mutex>
#include <vector>

#include "core/selected_rows.h"

class SelectedListModel;

// The working set as the operations see it, over the main window's selected-list model.
// Workers read a mirror of the rows, kept under a mutex; their writes by row land in the mirror
// at once (so a worker reads back what it wrote) and reach the model on the UI thread, in the
// order they were made. Writes by row aimed at a list that has since been rebuilt are dropped.
// Writes by record (the runs' writes) reach the mirror and the model together on the UI thread,
// on the row that shows the record then, and are dropped only when it is no longer listed. The
// UI thread alone replaces the rows, through setRows.
class QtSelectedRows : public QObject, public tandrel::SelectedRows {
    Q_OBJECT
  public:
    QtSelectedRows(SelectedListModel* model, QObject* parent);

    int rowCount() const override;
    std::optional<tandrel::FoundDevice> device(int row) const override;
    tandrel::UiText preview(int row) const override;
    tandrel::RowStatus status(int row) const override;
    void setPreview(int row, const tandrel::UiText& preview) override;
    void setStatus(int row, const tandrel::RowStatus& status) override;
    void setProgress(int row, int percent) override;
    void setTransferProgress(int row, int percent) override;
    std::vector<tandrel::SelectedRow> startedRows() const override;
    void setDevicePreview(std::uint64_t deviceId, const tandrel::UiText& preview) override;
    void setDeviceStatus(std::uint64_t deviceId, const tandrel::RowStatus& status) override;
    void setDeviceProgress(std::uint64_t deviceId, int percent) override;
    void setDeviceTransferProgress(std::uint64_t deviceId, int percent) override;

    // UI thread only.
    void setRows(std::vector<tandrel::SelectedRow> rows);

  private:
    using RowChange = std::function<void(tandrel::SelectedRow&)>;
    // Changes the row in the mirror now and in the model on the UI thread, in order with every
    // other write, unless the rows have been rebuilt in between.
    void changeRow(int row, const RowChange& change);
    // Changes the row showing the record, resolved on the UI thread when applied.
    void changeDeviceRow(std::uint64_t deviceId, RowChange change);
    void applyToModel(int row);

    QPointer<SelectedListModel> m_model;
    mutable std::mutex m_mutex;
    std::vector<tandrel::SelectedRow> m_rows;
    unsigned m_generation = 0;  // bumped by every rebuild of the rows
};
