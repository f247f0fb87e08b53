#include "gui/dialogs/CIPConflictDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"

CIPConflictDlg::CIPConflictDlg(QWidget* parent, const QString& currentIp, const QString& newIp)
    : QDialog(parent) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kIpConflictDialog), this);
    DialogBuilder::control<QLabel>(this, 1122)->setText(QStringLiteral("原IP地址：") + currentIp);
    DialogBuilder::control<QLabel>(this, 1120)->setText(QStringLiteral("新IP地址：") + newIp);
    DialogBuilder::control<QLabel>(this, 1119)
        ->setText(QStringLiteral("新设置的IP地址被占用，是否仍要继续设置？"));
    connect(DialogBuilder::control<QPushButton>(this, 1), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(DialogBuilder::control<QPushButton>(this, 2), &QPushButton::clicked, this,
            &QDialog::reject);
}

void CIPConflictDlg::done(int result) {
    m_remember = DialogBuilder::control<QCheckBox>(this, 1121)->isChecked();
    QDialog::done(result);
}

bool CIPConflictDlg::ask(QWidget* parent, const QString& currentIp, const QString& newIp,
                         bool& remember) {
    CIPConflictDlg dialog(parent, currentIp, newIp);
    const bool yes = dialog.exec() == QDialog::Accepted;
    remember = dialog.remember();
    return yes;
}
