#pragma once

#include <QList>
#include <QTableView>

#include "core/table_export.h"

class ListSortFilterProxy;
class ListTableModel;

// A list in report view over one of the list models, through a sort and filter proxy. Every
// row number here is the model's row (discovery or selection order); sorting and filtering
// change the screen only. It reports a click on a row (on its text or its check box alike), a
// double click, a space bar press and a mouse context-menu request; a click outside every row
// reports nothing. Ctrl+C copies the highlighted rows with the header as tab-separated text.
class ReportListView : public QTableView {
    Q_OBJECT
  public:
    explicit ReportListView(QWidget* parent = nullptr);

    // The model the view shows; owned by the caller (usually the window).
    void setListModel(ListTableModel* model);
    ListTableModel* listModel() const { return m_model; }

    void setCheckBoxes(bool on) { m_checkBoxes = on; }
    // Header clicks sort the view.
    void setSortable(bool on);
    // Each column's width from the column table's share of `listWidth`.
    void applyColumnWidths(int listWidth);

    int rowCount() const;
    // The view's index of a model cell; invalid while the filter hides the row.
    QModelIndex viewIndex(int row, int column) const;
    QString cellText(int row, int column) const;
    bool isChecked(int row) const;

    // The row that was selected last (by mouse or keyboard), -1 when no row has been selected
    // since the list was emptied. Keyboard focus alone does not set it.
    int selectionMark() const { return m_selectionMark; }
    // Check-box rectangle of a row in viewport coordinates (empty without check boxes).
    QRect checkBoxRect(int row) const;

    // Rows whose filterable cells contain the text (ignoring case) are shown, the others
    // hidden; an empty text shows every row.
    void setFilterText(const QString& text);
    QString filterText() const;
    // Besides the text, only these rows pass (empty: no such limit).
    void setOnlyRows(const QList<int>& rows);
    bool isRowShown(int row) const;
    int shownRowCount() const;
    // Shown rows in screen order.
    QList<int> shownRows() const;
    int sortColumn() const;

    // The header and the given rows' shown texts, in that order; with keys the columns'
    // stable keys stand for the headers.
    tandrel::TextTable table(const QList<int>& rows, bool keys = false) const;
    // Every row in screen order, hidden ones last in model order.
    QList<int> allRows() const;
    // The highlighted shown rows in screen order, as tab-separated text with the header.
    QString selectedRowsText() const;

  signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    // The space bar on the current row.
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
    // The model row under a viewport point, -1 outside every row.
    int modelRowAt(const QPoint& pos) const;
    int modelRow(int proxyRow) const;

    ListTableModel* m_model = nullptr;
    ListSortFilterProxy* m_proxy = nullptr;
    bool m_checkBoxes = false;
    int m_pressedRow = -1;
    bool m_swallowRelease = false;
    int m_selectionMark = -1;
};
