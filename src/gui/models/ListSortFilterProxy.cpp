/*
 * Sorts and filters a list model for its view without reordering the model. Sorting reads each
 * cell's kSortRole value, so the source model must answer that role. Filtering asks the source for
 * each column's filterable flag, so the text filter only works over a ListTableModel. The row list
 * and the text are separate filters, and a row must pass both.
 */
#include "gui/models/ListSortFilterProxy.h"

#include "gui/models/ListRoles.h"
#include "gui/models/ListTableModel.h"

// Walks both strings together. Where both strings are at a digit, the whole digit run is compared
// as a number; anything else is compared one case-folded UTF-16 unit at a time. Example: "IPC2"
// against "IPC10" matches on I, P and C, then compares the runs "2" and "10" and returns -1.
int compareNatural(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype startA = i, startB = j;
            while (i < a.size() && a[i].isDigit()) ++i;
            while (j < b.size() && b[j].isDigit()) ++j;
            QStringView runA = QStringView(a).sliced(startA, i - startA);
            QStringView runB = QStringView(b).sliced(startB, j - startB);
            while (runA.size() > 1 && runA.front() == u'0') runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == u'0') runB = runB.sliced(1);
            // Leading zeros are dropped first, keeping one digit, so "000" becomes "0". After that
            // a longer run is the bigger number, and runs of equal length compare digit by digit.
            if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0) return order;
            continue;
        }
        const char16_t left = a[i].toCaseFolded().unicode();
        const char16_t right = b[j].toCaseFolded().unicode();
        if (left != right) return left < right ? -1 : 1;
        ++i;
        ++j;
    }
    // One string ran out while the other still has characters; the shorter one is the prefix and
    // sorts first.
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Strings that are equal in natural order, such as "IPC02" and "ipc2", still get a fixed order
    // from the exact, case-sensitive comparison.
    return a.compare(b);
}

ListSortFilterProxy::ListSortFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(list_roles::kSortRole);
    // Re-sorts and re-filters whenever source cells change, such as statuses arriving during a
    // run.
    setDynamicSortFilter(true);
}

void ListSortFilterProxy::setFilterText(const QString& text) {
    // Text made only of spaces clears the filter.
    m_filterText = text.trimmed();
    invalidateFilter();
}

void ListSortFilterProxy::setOnlyRows(const QList<int>& rows) {
    m_onlyRows = rows;
    invalidateFilter();
}

bool ListSortFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // The row list is checked first and is scanned linearly for each row.
    if (!m_onlyRows.isEmpty() && !m_onlyRows.contains(sourceRow)) return false;
    if (m_filterText.isEmpty()) return true;
    const auto* model = qobject_cast<const ListTableModel*>(sourceModel());
    // A model that is not a ListTableModel has no column flags, so every row passes.
    if (!model) return true;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!model->column(c).filterable) continue;
        // Matches against the shown DisplayRole text, not against the sort value.
        const QString text = model->index(sourceRow, c, sourceParent).data().toString();
        if (text.contains(m_filterText, Qt::CaseInsensitive)) return true;
    }
    return false;
}

bool ListSortFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(list_roles::kSortRole);
    const QVariant b = right.data(list_roles::kSortRole);
    // Cells that read as the column's kind (numbers) come first, by value; texts after them.
    const bool aValue = a.typeId() == QMetaType::LongLong;
    const bool bValue = b.typeId() == QMetaType::LongLong;
    int order = 0;
    if (aValue != bValue)
        order = aValue ? -1 : 1;
    else if (aValue)
        order = a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    else
        order = compareNatural(a.toString(), b.toString());
    // Equal cells keep the model's order whichever way the column is sorted.
    if (order == 0)
        return sortOrder() == Qt::AscendingOrder ? left.row() < right.row()
                                                 : left.row() > right.row();
    return order < 0;
}
