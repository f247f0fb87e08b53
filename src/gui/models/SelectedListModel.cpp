/*
 * Holds the selected list's rows and answers the view from them. Each cell's text comes from the
 * core's cellText for its column, with the tool's texts rendered through the translation. The
 * status column also gives the status kind, the progress and the share of the file sent. Previews
 * and statuses change one row at a time, and only the cells fed by that part are reported as
 * changed. setRows replaces everything with a model reset.
 */
#include "gui/models/SelectedListModel.h"

#include "gui/models/ListRoles.h"
#include "translations/Translation.h"

SelectedListModel::SelectedListModel(QObject* parent) : ListTableModel(parent) {
    setColumns(tandrel::selectedListColumns());
}

void SelectedListModel::setRows(std::vector<tandrel::SelectedRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SelectedListModel::rowOfDevice(std::uint64_t deviceId) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].device.id == deviceId) return static_cast<int>(row);
    return -1;
}

void SelectedListModel::setPreview(int row, const tandrel::UiText& preview) {
    // A row out of range is ignored and nothing is signalled.
    if (row < 0 || row >= rowCount()) return;
    m_rows[static_cast<std::size_t>(row)].preview = preview;
    changed(row, tandrel::CellSource::Preview);
}

void SelectedListModel::setStatus(int row, const tandrel::RowStatus& status) {
    if (row < 0 || row >= rowCount()) return;
    m_rows[static_cast<std::size_t>(row)].status = status;
    changed(row, tandrel::CellSource::Status);
}

void SelectedListModel::changed(int row, tandrel::CellSource source) {
    // Emits one signal per matching column, because the columns fed by one source need not be
    // adjacent.
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).source == source) emit dataChanged(index(row, c), index(row, c));
}

int SelectedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SelectedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const tandrel::SelectedRow& shown = m_rows[static_cast<std::size_t>(row)];
    const tandrel::ListColumn& col = column(index.column());
    // Points into this row's parts only for the length of this call; nothing is kept.
    const tandrel::ListRow listRow{row, &shown.device, &shown.preview, &shown.status};
    // The text is rendered only for the roles that need it.
    const auto text = [&] {
        return QString::fromStdString(tandrel::cellText(
            col, listRow, [](const tandrel::UiText& t) { return Translation::renderUtf8(t); }));
    };
    const bool status = col.source == tandrel::CellSource::Status;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return text();
        case list_roles::kSortRole:
            // Built from the shown text, so text columns sort by their translated text.
            return sortValue(col, text());
        case list_roles::kStatusKindRole:
            return status ? QVariant(static_cast<int>(shown.status.kind)) : QVariant();
        case list_roles::kProgressRole:
            // Only the status column carries these values. Any other column, or a status without
            // progress or sent, gives an empty value.
            return status && shown.status.progress ? QVariant(*shown.status.progress) : QVariant();
        case list_roles::kSentRole:
            return status && shown.status.sent ? QVariant(*shown.status.sent) : QVariant();
        default:
            return {};
    }
}

Qt::ItemFlags SelectedListModel::flags(const QModelIndex& index) const {
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

std::optional<bool> SelectedListModel::rowOk(int row) const {
    // A row that has not run (or is still running) has no outcome yet.
    const tandrel::StatusKind kind = m_rows[static_cast<std::size_t>(row)].status.kind;
    if (kind == tandrel::StatusKind::None || kind == tandrel::StatusKind::Busy) return std::nullopt;
    // A finished row's outcome is decided by okOf from its kind. row must be valid; table() passes
    // its own given rows.
    return tandrel::okOf(kind);
}
