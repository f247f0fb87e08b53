#pragma once

#include <QWidget>
#include <functional>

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
    // Shows a file-open dialog for an existing file; the chosen path, or empty on cancel.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

    TabPage(int templateId, PageHost& host, QWidget* tabControl);

    // Enables the page's commands for the selected list's state (any: it has rows).
    virtual void EnableCommands(bool any) = 0;
    // True while work this page started in the background still serves devices; the page
    // says so by runStateChanged whenever that may have changed.
    virtual bool runInProgress() const { return false; }
    // The selected list was replaced: a new search, a tick changed, a device chosen from the
    // menu. Whatever the page prepared for the old rows is dropped.
    virtual void selectionReplaced() {}
    // What a user closing the window is asked while this page's run is in progress.
    virtual QString quitQuestion() const;

    // For tests: replaces the file-open dialog.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

    template <class T>
    T* control(int id) const {
        return DialogBuilder::control<T>(this, id);
    }
    QPushButton* button(int id) const;
    QLineEdit* edit(int id) const;
    QLabel* label(int id) const;
    QCheckBox* checkBox(int id) const;
    QComboBox* comboBox(int id) const;

  signals:
    void runStateChanged();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    int selectedRowCount() const;
    QString chooseFile(const QString& title, const QString& filter);

    PageHost& m_host;

  private:
    FileChooser m_chooseFile;
};
