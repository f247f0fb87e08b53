#pragma once

#include <QWidget>

#include "gui/templates/DialogBuilder.h"

class CTandrelDlg;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the three pages of the main window's tab control share: they are built from a template
// as children of the tab control, swallow Enter and Escape (so neither closes the window nor
// presses a button), and reach the main window through a pointer that the window sets after
// the page's own start-up.
class TabPage : public QWidget {
    Q_OBJECT
  public:
    TabPage(int templateId, QWidget* tabControl);

    void setMainWindow(CTandrelDlg* main) { m_main = main; }
    CTandrelDlg* mainWindow() const { return m_main; }

    // Enables the page's commands for the selected list's state (any: it has rows).
    virtual void EnableCommands(bool any) = 0;

    template <class T>
    T* control(int id) const {
        return DialogBuilder::control<T>(this, id);
    }
    QPushButton* button(int id) const;
    QLineEdit* edit(int id) const;
    QLabel* label(int id) const;
    QCheckBox* checkBox(int id) const;
    QComboBox* comboBox(int id) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Rows in the main window's selected list; 0 before the pointer is set.
    int selectedRowCount() const;

    CTandrelDlg* m_main = nullptr;
};
