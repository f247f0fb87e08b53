/*
 * Base class for both list models. It keeps a pointer to a column table from the core and
 * translates the headers. It derives sort values from the shown texts. It builds exported tables
 * from the model's own DisplayRole texts, so an export shows what the screen shows.
 */
#include "gui/models/ListTableModel.h"

#include "core/text_helpers.h"
#include "translations/Translation.h"

const tandrel::ListColumn& ListTableModel::column(int index) const {
    // There is no bounds check: index must lie in 0..columnCount()-1.
    return (*m_columns)[static_cast<std::size_t>(index)];
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns->size());
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return Translation::text(column(section).header);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void ListTableModel::setColumns(const std::vector<tandrel::ListColumn>& columns) {
    // Only the pointer is kept, so the vector must outlive the model. Passing the vector already
    // in use skips the reset.
    if (&columns == m_columns) return;
    beginResetModel();
    m_columns = &columns;
    endResetModel();
}

QVariant ListTableModel::sortValue(const tandrel::ListColumn& column, const QString& text) {
    if (column.sort == tandrel::SortKind::Number) {
        bool ok = false;
        // " 42 " sorts as 42. Text that fails to parse falls through and sorts as text, after the
        // numbers.
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (ok) return number;
    } else if (column.sort == tandrel::SortKind::Address) {
        std::uint32_t address = 0;
        if (tandrel::TextToIp(text.toStdString(), address)) return qlonglong{address};
    }
    return text;
}

tandrel::TextTable ListTableModel::table(const QList<int>& rows, bool keys) const {
    tandrel::TextTable table;
    for (int c = 0; c < columnCount(); ++c)
        table.headers.push_back(
            keys ? std::string(column(c).key)
                 : headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    // rows are source rows, given in the order they are exported.
    for (const int row : rows) {
        auto& cells = table.rows.emplace_back();
        for (int c = 0; c < columnCount(); ++c)
            cells.push_back(index(row, c).data(Qt::DisplayRole).toString().toStdString());
        // ok is filled only for key exports of lists that have outcomes, with one entry per row,
        // parallel to table.rows.
        if (keys && hasOutcomes()) table.ok.push_back(rowOk(row));
    }
    return table;
}
