#pragma once

#include <vector>

#include "core/selected_rows.h"
#include "gui/models/ListTableModel.h"

// The selected list: the working set's rows, each with its own record, preview and status.
// Previews and statuses are the tool's own texts, shown through the translation; the status
// column also carries the status kind and a running transfer's progress (see ListRoles.h).
// UI thread only; workers reach it through QtSelectedRows.
class SelectedListModel : public ListTableModel {
    Q_OBJECT
  public:
    explicit SelectedListModel(QObject* parent = nullptr);

    void setRows(std::vector<tandrel::SelectedRow> rows);
    const std::vector<tandrel::SelectedRow>& rows() const { return m_rows; }
    void setPreview(int row, const tandrel::UiText& preview);
    void setStatus(int row, const tandrel::RowStatus& status);
    // The row showing the record, or -1.
    int rowOfDevice(std::uint64_t deviceId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  protected:
    bool hasOutcomes() const override { return true; }
    std::optional<bool> rowOk(int row) const override;

  private:
    void changed(int row, tandrel::CellSource source);

    std::vector<tandrel::SelectedRow> m_rows;
};
