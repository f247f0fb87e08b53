#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "core/list_columns.h"
#include "core/table_export.h"

// What both lists share: columns from the core's column table, headers through the
// translation, and the table as it is exported (the shown texts of the given rows).
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    const std::vector<tandrel::ListColumn>& columns() const { return *m_columns; }
    const tandrel::ListColumn& column(int index) const;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The shown texts of these rows under the shown headers; keys gives the columns' stable
    // ASCII keys instead of the headers, and each row's outcome where the list has them.
    tandrel::TextTable table(const QList<int>& rows, bool keys = false) const;

  protected:
    // Whether rows carry an outcome ("ok" in JSON), and a row's: true, false or null.
    virtual bool hasOutcomes() const { return false; }
    virtual std::optional<bool> rowOk(int /*row*/) const { return std::nullopt; }

    void setColumns(const std::vector<tandrel::ListColumn>& columns);
    // The value a header click sorts this cell by.
    static QVariant sortValue(const tandrel::ListColumn& column, const QString& text);

  private:
    const std::vector<tandrel::ListColumn>* m_columns = &tandrel::selectedListColumns();
};
