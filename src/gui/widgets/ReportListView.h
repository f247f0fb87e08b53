#pragma once

#include <QList>
#include <QTableWidget>

#include "core/table_export.h"

// A list in report view: rows of text cells under a header, with optional check boxes in
// column 0 that only the owner changes. It reports a click on a row (on its text or its check
// box alike), a double click, a space bar press and a mouse context-menu request; a click
// outside every row reports nothing. Ctrl+C copies the highlighted rows with the header as
// tab-separated text.
//
// Filtering and sorting change the view only: row i stays row i for every method here, in
// the order the rows were appended; a filter hides rows and a sort moves them on the screen.
class ReportListView : public QTableWidget {
    Q_OBJECT
  public:
    // How a column's cells compare when its header is clicked.
    enum class SortKind { Text, Number, Address };

    explicit ReportListView(QWidget* parent = nullptr);

    void setCheckBoxes(bool on) { m_checkBoxes = on; }

    // Replaces every column with these headers.
    void setColumns(const QStringList& headers);
    // Appends a row of texts (missing cells stay empty); its check box, if any, is clear.
    int appendRow(const QStringList& texts);
    void removeAllRows();
    QString cellText(int row, int column) const;
    // The cell as shown: in the chosen language where the text has a translation.
    QString shownCellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    // The row that was selected last (by mouse or keyboard), -1 when no row has been selected
    // since the list was emptied. Keyboard focus alone does not set it.
    int selectionMark() const { return m_selectionMark; }
    // Check-box rectangle of a row in viewport coordinates (empty without check boxes).
    QRect checkBoxRect(int row) const;

    // Rows whose cells in one of `columns` contain the filter text (ignoring case) are shown,
    // the others hidden; an empty text shows every row. Rows appended later are judged as
    // they come.
    void setFilterColumns(const QList<int>& columns);
    void setFilterText(const QString& text);
    QString filterText() const { return m_filterText; }
    bool isRowShown(int row) const;
    int shownRowCount() const;
    // Shown rows in screen order.
    QList<int> shownRows() const;

    // One kind per column makes the headers clickable: a click sorts the view by that column,
    // a second click reverses it. Equal cells keep the order the rows were appended in.
    void setSortKinds(const QList<SortKind>& kinds);
    int sortColumn() const { return m_sortColumn; }

    // The header and the given rows' texts, in that order.
    tandrel::TextTable table(const QList<int>& rows) const;
    // Every row, in the order they were appended, hidden ones included.
    QList<int> allRows() const;
    // The highlighted shown rows in screen order, as tab-separated text with the header.
    QString selectedRowsText() const;

  signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    // The space bar changed the current row's mark.
    void spaceToggled(int row);
    void contextMenuRequested(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

  private:
    // Negative, zero or positive as row a sorts before, with or after row b by the sort column.
    int compareRows(int a, int b) const;
    bool sortsBefore(int a, int b) const;
    void onSortIndicatorChanged(int column, Qt::SortOrder order);
    void applySort();
    void placeBySort(int row);
    bool matchesFilter(int row) const;

    bool m_checkBoxes = false;
    QList<int> m_filterColumns;
    QString m_filterText;
    QList<SortKind> m_sortKinds;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_pressedRow = -1;
    bool m_swallowRelease = false;
    int m_selectionMark = -1;
};
