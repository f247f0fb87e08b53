#include "gui/widgets/ReportListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>

ReportListView::ReportListView(QWidget* parent) : QTableWidget(parent) {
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
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(8);
}

void ReportListView::setColumns(const QStringList& headers) {
    setColumnCount(0);
    setColumnCount(static_cast<int>(headers.size()));
    setHorizontalHeaderLabels(headers);
}

int ReportListView::appendRow(const QStringList& texts) {
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        auto* item = new QTableWidgetItem(column < texts.size() ? texts[column] : QString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The mark is shown but only the owner changes it, so its rules decide what a click does.
        if (column == 0 && m_checkBoxes) item->setData(Qt::CheckStateRole, Qt::Unchecked);
        setItem(row, column, item);
    }
    return row;
}

void ReportListView::removeAllRows() {
    setRowCount(0);
    m_selectionMark = -1;
}

void ReportListView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    QTableWidget::selectionChanged(selected, deselected);
    if (!selected.isEmpty()) m_selectionMark = selected.indexes().first().row();
}

QString ReportListView::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void ReportListView::setCellText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setText(text);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, cell);
}

bool ReportListView::isChecked(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ReportListView::setChecked(int row, bool checked) {
    if (QTableWidgetItem* cell = item(row, 0); cell && m_checkBoxes)
        cell->setData(Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
}

QRect ReportListView::checkBoxRect(int row) const {
    if (!m_checkBoxes || row < 0 || row >= rowCount()) return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model()->index(row, 0);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = isChecked(row) ? Qt::Checked : Qt::Unchecked;
    option.text = cellText(row, 0);
    option.features |= QStyleOptionViewItem::HasDisplay;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void ReportListView::mousePressEvent(QMouseEvent* event) {
    m_pressedRow = rowAt(event->position().toPoint().y());
    QTableWidget::mousePressEvent(event);
}

void ReportListView::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    // The second release of a double click is not another click.
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    if (event->button() != Qt::LeftButton || row < 0 || row != m_pressedRow) return;
    emit rowClicked(row);
}

void ReportListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    m_swallowRelease = true;
    emit rowDoubleClicked(rowAt(event->position().toPoint().y()));
}

void ReportListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && m_checkBoxes && currentRow() >= 0) {
        const int row = currentRow();
        setChecked(row, !isChecked(row));
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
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
