#include "gui/bridge/QtPrompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QThread>
#include <utility>

#include "gui/dialogs/CIPConflictDlg.h"
#include "gui/templates/dialog_templates.h"

namespace {

QString appTitle() {
    return QString::fromUtf8(tandrel::res::kApplicationTitle);
}

// Standard buttons in the language of the rest of the tool.
void nameButtons(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Yes, "是(&Y)"}, {QMessageBox::No, "否(&N)"}, {QMessageBox::Ok, "确定"}};
    for (const auto& [which, text] : names)
        if (QAbstractButton* button = box.button(which)) button->setText(QString::fromUtf8(text));
}

}  // namespace

QtPrompter::QtPrompter(QWidget* window) : QObject(window), m_window(window) {}

void QtPrompter::onUiThread(const std::function<void()>& ask) {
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

bool QtPrompter::confirm(const std::string& text, bool exclamation) {
    bool yes = false;
    onUiThread([&] { yes = askYesNo(m_window, QString::fromStdString(text), exclamation); });
    return yes;
}

bool QtPrompter::askIpConflict(const std::string& oldIp, const std::string& newIp, bool& remember) {
    bool yes = false;
    onUiThread([&] {
        const QString oldText = QString::fromStdString(oldIp);
        const QString newText = QString::fromStdString(newIp);
        yes = m_conflictPrompt ? m_conflictPrompt(m_window, oldText, newText, remember)
                               : defaultConflictPrompt(oldText, newText, remember);
    });
    return yes;
}

bool QtPrompter::defaultConflictPrompt(const QString& oldIp, const QString& newIp, bool& remember) {
    return CIPConflictDlg::ask(m_window, oldIp, newIp, remember);
}

void QtPrompter::message(const std::string& text) {
    onUiThread([&] {
        QMessageBox box(QMessageBox::NoIcon, appTitle(), QString::fromStdString(text),
                        QMessageBox::Ok, m_window);
        nameButtons(box);
        box.exec();
    });
}
