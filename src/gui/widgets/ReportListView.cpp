#include "gui/widgets/ReportListView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/text_helpers.h"
#include "translations/Translation.h"

namespace {

QString shownText(const QString& source) {
    const bool plain =
        std::all_of(source.cbegin(), source.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return plain ? source : Translation::text(tandrel::kTextContext, source.toStdString());
}

// A cell keeps the text it was given (what the owner reads back) and shows it in the chosen
// language, so statuses and headers written by the operations appear translated in the window.
class ListCell final : public QTableWidgetItem {
  public:
    explicit ListCell(const QString& source) : QTableWidgetItem(source) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    QString source() const { return QTableWidgetItem::data(Qt::DisplayRole).toString(); }
    QVariant data(int role) const override {
        return role == Qt::DisplayRole ? QVariant(shownText(source()))
                                       : QTableWidgetItem::data(role);
    }
    QTableWidgetItem* clone() const override { return new ListCell(*this); }
};

// A cell's place in a sort: cells that read as the column's kind come first, by value; the
// rest after them, by text.
struct SortKey {
    bool isValue = false;
    std::int64_t value = 0;
    QString text;
};

SortKey sortKey(const QString& text, ReportListView::SortKind kind) {
    SortKey key{false, 0, text};
    if (kind == ReportListView::SortKind::Number) {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        if (ok) key = {true, number, text};
    } else if (kind == ReportListView::SortKind::Address) {
        std::uint32_t address = 0;
        if (tandrel::TextToIp(text.toStdString(), address)) key = {true, address, text};
    }
    return key;
}

// Natural order for models, versions and serial numbers, the same in every locale: runs of
// digits compare by value ("IPC2" before "IPC10"), the rest by character, ignoring case.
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
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    return a.compare(b);
}

}  // namespace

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
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &ReportListView::onSortIndicatorChanged);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(8);
}

void ReportListView::setColumns(const QStringList& headers) {
    setColumnCount(0);
    setColumnCount(static_cast<int>(headers.size()));
    QStringList shown;
    for (const QString& header : headers) shown << shownText(header);
    setHorizontalHeaderLabels(shown);
}

int ReportListView::appendRow(const QStringList& texts) {
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        auto* item = new ListCell(column < texts.size() ? texts[column] : QString());
        // The mark is shown but only the owner changes it, so its rules decide what a click does.
        if (column == 0 && m_checkBoxes) item->setData(Qt::CheckStateRole, Qt::Unchecked);
        setItem(row, column, item);
    }
    if (!matchesFilter(row)) setRowHidden(row, true);
    placeBySort(row);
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

QString ReportListView::shownCellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

QString ReportListView::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    if (const auto* own = dynamic_cast<const ListCell*>(cell)) return own->source();
    return cell ? cell->text() : QString();
}

void ReportListView::setCellText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setText(text);
        return;
    }
    setItem(row, column, new ListCell(text));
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
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(selectedRowsText());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && m_checkBoxes && isRowShown(currentRow())) {
        const int row = currentRow();
        setChecked(row, !isChecked(row));
        emit spaceToggled(row);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void ReportListView::setFilterColumns(const QList<int>& columns) {
    m_filterColumns = columns;
    setFilterText(m_filterText);
}

void ReportListView::setFilterText(const QString& text) {
    m_filterText = text.trimmed();
    for (int row = 0; row < rowCount(); ++row) setRowHidden(row, !matchesFilter(row));
}

bool ReportListView::matchesFilter(int row) const {
    if (m_filterText.isEmpty()) return true;
    return std::any_of(m_filterColumns.begin(), m_filterColumns.end(), [&](int column) {
        return cellText(row, column).contains(m_filterText, Qt::CaseInsensitive);
    });
}

bool ReportListView::isRowShown(int row) const {
    return row >= 0 && row < rowCount() && !isRowHidden(row);
}

int ReportListView::shownRowCount() const {
    int shown = 0;
    for (int row = 0; row < rowCount(); ++row) shown += isRowHidden(row) ? 0 : 1;
    return shown;
}

QList<int> ReportListView::shownRows() const {
    QList<int> rows;
    for (int visual = 0; visual < rowCount(); ++visual) {
        const int row = verticalHeader()->logicalIndex(visual);
        if (!isRowHidden(row)) rows << row;
    }
    return rows;
}

QList<int> ReportListView::allRows() const {
    QList<int> rows(rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

void ReportListView::setSortKinds(const QList<SortKind>& kinds) {
    m_sortKinds = kinds;
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(!kinds.isEmpty());
    header->setSortIndicatorShown(!kinds.isEmpty());
}

void ReportListView::onSortIndicatorChanged(int column, Qt::SortOrder order) {
    m_sortColumn = m_sortKinds.isEmpty() ? -1 : column;
    m_sortOrder = order;
    applySort();
}

int ReportListView::compareRows(int a, int b) const {
    // Columns past the kinds given (one the owner added later) sort as text.
    const SortKind kind =
        m_sortColumn < m_sortKinds.size() ? m_sortKinds[m_sortColumn] : SortKind::Text;
    const SortKey left = sortKey(cellText(a, m_sortColumn), kind);
    const SortKey right = sortKey(cellText(b, m_sortColumn), kind);
    if (left.isValue != right.isValue) return left.isValue ? -1 : 1;
    if (left.value != right.value) return left.value < right.value ? -1 : 1;
    return compareNatural(left.text, right.text);
}

bool ReportListView::sortsBefore(int a, int b) const {
    const int order = compareRows(a, b);
    if (order == 0) return a < b;
    return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

void ReportListView::applySort() {
    // Without a sort column the rows go back to the order they were appended in.
    QList<int> order = allRows();
    if (m_sortColumn >= 0)
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return sortsBefore(a, b); });
    QHeaderView* rows = verticalHeader();
    for (int visual = 0; visual < order.size(); ++visual)
        rows->moveSection(rows->visualIndex(order[visual]), visual);
}

void ReportListView::placeBySort(int row) {
    if (m_sortColumn < 0) return;
    QHeaderView* rows = verticalHeader();
    const int last = rows->visualIndex(row);
    for (int visual = 0; visual < last; ++visual) {
        if (sortsBefore(row, rows->logicalIndex(visual))) {
            rows->moveSection(last, visual);
            return;
        }
    }
}

tandrel::TextTable ReportListView::table(const QList<int>& rows) const {
    tandrel::TextTable table;
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* header = horizontalHeaderItem(column);
        table.headers.push_back(header ? header->text().toStdString() : std::string());
    }
    for (const int row : rows) {
        auto& cells = table.rows.emplace_back();
        for (int column = 0; column < columnCount(); ++column)
            cells.push_back(shownCellText(row, column).toStdString());
    }
    return table;
}

QString ReportListView::selectedRowsText() const {
    QList<int> rows;
    for (const int row : shownRows())
        if (selectionModel()->isRowSelected(row, QModelIndex())) rows << row;
    return QString::fromStdString(tandrel::tableToTsv(table(rows)));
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
