/*
 * Wraps a QTableView over a ListSortFilterProxy so that callers work only with source-model row
 * numbers. Public methods map rows through the proxy, and the signals report model rows. Until
 * setListModel is called, the row queries return empty values, -1 or zero. Mouse, key and
 * context-menu events become rowClicked, rowDoubleClicked, spaceToggled and contextMenuRequested,
 * and Copy puts the selected rows on the clipboard as tab-separated text.
 */
#include "gui/widgets/ReportListView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "gui/models/ListSortFilterProxy.h"
#include "gui/models/ListTableModel.h"

ReportListView::ReportListView(QWidget* parent) : QTableView(parent) {
    m_proxy = new ListSortFilterProxy(this);
    QTableView::setModel(m_proxy);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // Headers start unclickable; setSortable turns header clicks on.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(8);
}

void ReportListView::setListModel(ListTableModel* model) {
    m_model = model;
    m_proxy->setSourceModel(model);
    // A rebuilt or emptied list has no selection mark.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_selectionMark = -1; });
}

void ReportListView::setSortable(bool on) {
    horizontalHeader()->setSectionsClickable(on);
    setSortingEnabled(on);
    if (on) {
        // No sort until the first header click: rows stay in the model's order.
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_proxy->sort(-1);
    }
}

void ReportListView::applyColumnWidths(int listWidth) {
    if (!m_model) return;
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, listWidth * m_model->column(c).width / 1081);
}

int ReportListView::rowCount() const {
    return m_model ? m_model->rowCount() : 0;
}

QModelIndex ReportListView::viewIndex(int row, int column) const {
    if (!m_model) return {};
    return m_proxy->mapFromSource(m_model->index(row, column));
}

QString ReportListView::cellText(int row, int column) const {
    if (!m_model) return {};
    return m_model->index(row, column).data(Qt::DisplayRole).toString();
}

bool ReportListView::isChecked(int row) const {
    return m_model && m_model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

int ReportListView::modelRow(int proxyRow) const {
    if (proxyRow < 0) return -1;
    // A proxy row past the end maps to an invalid index, whose row is -1.
    return m_proxy->mapToSource(m_proxy->index(proxyRow, 0)).row();
}

int ReportListView::modelRowAt(const QPoint& pos) const {
    return modelRow(rowAt(pos.y()));
}

QRect ReportListView::checkBoxRect(int row) const {
    // Gives an empty rectangle when the list has no check boxes, the row is out of range, or the
    // filter hides the row.
    if (!m_checkBoxes || !m_model || row < 0 || row >= rowCount()) return {};
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(row, 0));
    if (!index.isValid()) return {};
    QStyleOptionViewItem option;
    // The option is filled as the view paints column 0, with check indicator and text together, so
    // the style returns the box where it is drawn.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.checkState = isChecked(row) ? Qt::Checked : Qt::Unchecked;
    option.text = cellText(row, 0);
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void ReportListView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // The mark is the model row of the first newly selected index, not necessarily the topmost. A
    // change that only deselects leaves the mark as it is.
    if (!selected.isEmpty()) m_selectionMark = modelRow(selected.indexes().first().row());
}

void ReportListView::mousePressEvent(QMouseEvent* event) {
    // The pressed row is kept so that a release on another row, after a drag, is not a click.
    m_pressedRow = modelRowAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void ReportListView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const int row = modelRowAt(event->position().toPoint());
    // The second release of a double click is not another click.
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    // Only a left button pressed and released on the same model row counts. A release below the
    // last row gives -1 and is ignored.
    if (event->button() != Qt::LeftButton || row < 0 || row != m_pressedRow) return;
    emit rowClicked(row);
}

void ReportListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    m_swallowRelease = true;
    // The row is -1 when the double click lands below the last row.
    emit rowDoubleClicked(modelRowAt(event->position().toPoint()));
}

void ReportListView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(selectedRowsText());
        event->accept();
        return;
    }
    // Space toggles the current row only when the list has check boxes; otherwise the table
    // handles Space itself.
    if (event->key() == Qt::Key_Space && m_checkBoxes && currentIndex().isValid()) {
        emit spaceToggled(modelRow(currentIndex().row()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ReportListView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for from the keyboard has no click point and opens nothing here.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    emit contextMenuRequested(event->globalPos());
    event->accept();
}

void ReportListView::setFilterText(const QString& text) {
    m_proxy->setFilterText(text);
}

QString ReportListView::filterText() const {
    return m_proxy->filterText();
}

void ReportListView::setOnlyRows(const QList<int>& rows) {
    m_proxy->setOnlyRows(rows);
}

bool ReportListView::isRowShown(int row) const {
    return m_model && row >= 0 && row < rowCount() &&
           m_proxy->mapFromSource(m_model->index(row, 0)).isValid();
}

int ReportListView::shownRowCount() const {
    // Counts only the rows that pass the filter.
    return m_proxy->rowCount();
}

QList<int> ReportListView::shownRows() const {
    QList<int> rows;
    for (int proxyRow = 0; proxyRow < m_proxy->rowCount(); ++proxyRow) rows << modelRow(proxyRow);
    return rows;
}

int ReportListView::sortColumn() const {
    // Returns -1 while sorting is off, even if the proxy still holds an earlier column.
    return isSortingEnabled() ? m_proxy->sortColumn() : -1;
}

QList<int> ReportListView::allRows() const {
    // Shown rows come first in view order, then the hidden rows in model order.
    QList<int> rows = shownRows();
    for (int row = 0; row < rowCount(); ++row)
        if (!rows.contains(row)) rows << row;
    return rows;
}

tandrel::TextTable ReportListView::table(const QList<int>& rows, bool keys) const {
    return m_model ? m_model->table(rows, keys) : tandrel::TextTable{};
}

QString ReportListView::selectedRowsText() const {
    QList<int> rows;
    // Rows are gathered in view order, so the copied text follows the current sort and filter.
    for (int proxyRow = 0; proxyRow < m_proxy->rowCount(); ++proxyRow)
        if (selectionModel()->isRowSelected(proxyRow, QModelIndex())) rows << modelRow(proxyRow);
    return QString::fromStdString(tandrel::tableToTsv(table(rows)));
}
