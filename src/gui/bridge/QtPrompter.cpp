/*
 * Shows the core's questions and messages as Qt dialogs over the main window. Each Prompter call
 * wraps its dialog in a lambda and hands it to onUiThread. On this object's thread the lambda runs
 * at once. From a worker it is posted as a blocking queued call, and the worker waits until the
 * answer is written through the captured reference. The dialogs share the application title and
 * the translated Yes, No and Ok texts.
 */
#include "gui/bridge/QtPrompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QThread>
#include <utility>

#include "gui/dialogs/CIPConflictDlg.h"
#include "gui/templates/gui_texts.h"
#include "translations/Translation.h"

namespace {

QString appTitle() {
    return Translation::text(tandrel::gui_text::kApplicationTitle);
}

// Standard buttons in the language of the rest of the tool.
void nameButtons(QMessageBox& box) {
    // Only buttons the box actually has are renamed, because box.button returns null for the
    // others; a Yes/No box leaves the Ok entry unused.
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, tandrel::gui_text::kYesButton},
        {QMessageBox::No, tandrel::gui_text::kNoButton},
        {QMessageBox::Ok, tandrel::gui_text::kOkButton}};
    for (const auto& [which, text] : names)
        if (QAbstractButton* button = box.button(which)) button->setText(Translation::text(text));
}

}  // namespace

QtPrompter::QtPrompter(QWidget* window) : QObject(window), m_window(window) {}

void QtPrompter::onUiThread(const std::function<void()>& ask) {
    // thread() is the thread this object lives in, which is the window's, since the window is its
    // parent. The blocking call keeps the worker waiting, so locals captured by reference stay
    // alive while the dialog runs.
    if (QThread::currentThread() == thread())
        ask();
    else
        QMetaObject::invokeMethod(this, ask, Qt::BlockingQueuedConnection);
}

bool QtPrompter::askYesNo(QWidget* parent, const QString& text, bool exclamation, bool defaultNo) {
    QMessageBox box(exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, appTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    nameButtons(box);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompter::confirm(const tandrel::UiText& text, bool exclamation) {
    bool yes = false;
    onUiThread([&] { yes = askYesNo(m_window, Translation::render(text), exclamation); });
    return yes;
}

bool QtPrompter::askIpConflict(const std::string& oldIp, const std::string& newIp, bool& remember) {
    bool yes = false;
    onUiThread([&] {
        yes = CIPConflictDlg::ask(m_window, QString::fromStdString(oldIp),
                                  QString::fromStdString(newIp), remember);
    });
    return yes;
}

void QtPrompter::message(const tandrel::UiText& text) {
    onUiThread([&] {
        QMessageBox box(QMessageBox::NoIcon, appTitle(), Translation::render(text), QMessageBox::Ok,
                        m_window);
        nameButtons(box);
        box.exec();
    });
}
