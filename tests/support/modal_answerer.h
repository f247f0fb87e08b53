#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal message boxes, other modal dialogs and pop-up menus a GUI test provokes.
// It watches from a timer, so it also works while the code under test sits in the box's or the
// menu's own event loop. Every box it sees is recorded with its title and text, then closed by
// `answer`; another modal dialog is recorded by its title and handed to `dialogAnswer` (which
// by default rejects it). The busy indicator of a running task is no question and is left alone.
class ModalAnswerer : public QObject {
  public:
    using BoxAnswer = std::function<void(QMessageBox&)>;
    using MenuAnswer = std::function<void(QMenu&)>;
    using DialogAnswer = std::function<void(QDialog&)>;

    explicit ModalAnswerer(BoxAnswer answer = clickDefault, MenuAnswer menuAnswer = closeMenu,
                           DialogAnswer dialogAnswer = reject)
        : m_answer(std::move(answer)),
          m_menuAnswer(std::move(menuAnswer)),
          m_dialogAnswer(std::move(dialogAnswer)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }

    QStringList texts;   // text of every box seen, in order
    QStringList titles;  // their titles
    int menus = 0;       // pop-up menus seen

    static void clickDefault(QMessageBox& box) {
        QAbstractButton* button = box.defaultButton();
        if (!button && !box.buttons().isEmpty()) button = box.buttons().first();
        if (button) button->click();
    }
    static BoxAnswer clickButton(QMessageBox::StandardButton which) {
        return [which](QMessageBox& box) {
            if (QAbstractButton* button = box.button(which)) button->click();
        };
    }
    static void closeMenu(QMenu& menu) { menu.close(); }
    static void reject(QDialog& dialog) { dialog.reject(); }

  private:
    void poll() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menus;
            m_menuAnswer(*menu);
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool()) return;
        if (qobject_cast<QProgressDialog*>(dialog)) return;
        dialog->setProperty("answered", true);
        titles << dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            texts << box->text();
            m_answer(*box);
        } else {
            texts << QString();
            m_dialogAnswer(*dialog);
        }
    }

    BoxAnswer m_answer;
    MenuAnswer m_menuAnswer;
    DialogAnswer m_dialogAnswer;
    QTimer m_timer;
};
