#pragma once

#include <QTableWidget>

// A list in report view: rows of text cells under a header, with optional check boxes in
// column 0 that only the owner changes. It reports a click on a row (on its text or its check
// box alike), a double click and a mouse context-menu request; a click outside every row
// reports nothing. The space bar reverses the current row's mark and reports that.
class ReportListView : public QTableWidget {
    Q_OBJECT
  public:
    explicit ReportListView(QWidget* parent = nullptr);

    void setCheckBoxes(bool on) { m_checkBoxes = on; }

    // Replaces every column with these headers.
    void setColumns(const QStringList& headers);
    // Appends a row of texts (missing cells stay empty); its check box, if any, is clear.
    int appendRow(const QStringList& texts);
    void removeAllRows();
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);

    // The row that was selected last (by mouse or keyboard), -1 when no row has been selected
    // since the list was emptied. Keyboard focus alone does not set it.
    int selectionMark() const { return m_selectionMark; }
    // Check-box rectangle of a row in viewport coordinates (empty without check boxes).
    QRect checkBoxRect(int row) const;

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
    bool m_checkBoxes = false;
    int m_pressedRow = -1;
    bool m_swallowRelease = false;
    int m_selectionMark = -1;
};
