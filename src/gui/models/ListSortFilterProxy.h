#pragma once

#include <QSortFilterProxyModel>

// Sorting and filtering of a list, for the view only: the model's rows keep their order.
// A header click sorts by the column's value (numbers and addresses by value, other texts in
// natural order, the same in every locale); equal cells keep the model's order. The filter
// shows the rows whose filterable columns contain its text, ignoring case.
class ListSortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit ListSortFilterProxy(QObject* parent = nullptr);

    void setFilterText(const QString& text);
    QString filterText() const { return m_filterText; }
    // Only the rows of these source rows pass, besides the text filter; empty: every row.
    void setOnlyRows(const QList<int>& rows);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    QString m_filterText;
    QList<int> m_onlyRows;
};

// Natural order for models, versions and serial numbers: runs of digits compare by value
// ("IPC2" before "IPC10"), the rest by character, ignoring case.
int compareNatural(const QString& a, const QString& b);
