#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>

#include "visible_texts.h"

// Collects, step by step of a walk through the window, what the user is shown that a
// translation got wrong: source (Chinese) texts, a colon without its space, and texts that do
// not fit their controls. It
// also sees every busy indicator as it opens, which no test could reach otherwise.
class EnglishTextChecker : public QObject {
  public:
    EnglishTextChecker() { qApp->installEventFilter(this); }
    ~EnglishTextChecker() override { qApp->removeEventFilter(this); }

    QString step;          // the step now running, named in every problem
    QStringList problems;  // what is wrong, with the step and the place
    QStringList seen;      // every box text, busy text and file-choice title met, in order

    // A widget tree as shown: Chinese texts and clipped controls.
    void check(const QWidget* root, const QString& where) {
        checkLanguage(root, where);
        for (const QString& text : clippedTexts(root)) problems << place(where) + text;
    }
    // Texts shown where no widget of ours holds them (a file dialog's title and filters).
    void checkText(const QString& where, const QString& text) {
        seen << text;
        if (hasChinese(text)) problems << place(where) + text;
    }
    void checkBox(const QMessageBox& box) {
        seen << box.text();
        check(&box, QStringLiteral("message box"));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* busy = qobject_cast<QProgressDialog*>(watched)) {
                seen << busy->labelText();
                // The indicator sizes itself to its text; only its language is checked.
                checkLanguage(busy, QStringLiteral("busy indicator"));
            }
        return QObject::eventFilter(watched, event);
    }

  private:
    QString place(const QString& where) const { return step + " / " + where + ": "; }
    void checkLanguage(const QWidget* root, const QString& where) {
        for (const QString& text : chineseTexts(root) + unspacedColons(root))
            problems << place(where) + text;
    }
};
