#pragma once

#include <QWidget>

#include "gui/pages/PageHost.h"
#include "gui/templates/DialogBuilder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the three pages of the main window's tab control share: they are built from a template
// as children of the tab control, swallow Enter and Escape (so neither closes the window nor
// presses a button), and reach the window that hosts them through the PageHost they are given.
class TabPage : public QWidget {
    Q_OBJECT
  public:
    TabPage(int templateId, PageHost& host, QWidget* tabControl);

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
    int selectedRowCount() const;

    PageHost& m_host;
};
