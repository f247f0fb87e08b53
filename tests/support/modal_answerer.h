#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal message boxes and pop-up menus a GUI test provokes. It watches from a
// timer, so it also works while the code under test sits in the box's or the menu's own event
// loop. Every box it sees is recorded with its title and text, then closed by `answer`.
class ModalAnswerer : public QObject {
  public:
    using BoxAnswer = std::function<void(QMessageBox&)>;
    using MenuAnswer = std::function<void(QMenu&)>;

    explicit ModalAnswerer(BoxAnswer answer = clickDefault, MenuAnswer menuAnswer = closeMenu)
        : answer_(std::move(answer)), menuAnswer_(std::move(menuAnswer)) {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(20);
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

  private:
    void poll() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ++menus;
            menuAnswer_(*menu);
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        texts << box->text();
        titles << box->windowTitle();
        answer_(*box);
    }

    BoxAnswer answer_;
    MenuAnswer menuAnswer_;
    QTimer timer_;
};
