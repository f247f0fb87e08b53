#include "gui/dialogs/CIPConflictDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"

namespace {
namespace ids = tandrel::res::ip_conflict_ids;
}  // namespace

CIPConflictDlg::CIPConflictDlg(QWidget* parent, const QString& currentIp, const QString& newIp)
    : QDialog(parent) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kIpConflictDialog), this);
    DialogBuilder::control<QLabel>(this, ids::kOldIp)
        ->setText(QStringLiteral("原IP地址：") + currentIp);
    DialogBuilder::control<QLabel>(this, ids::kNewIp)
        ->setText(QStringLiteral("新IP地址：") + newIp);
    DialogBuilder::control<QLabel>(this, ids::kQuestion)
        ->setText(QStringLiteral("新设置的IP地址被占用，是否仍要继续设置？"));
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &QDialog::accept);
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdCancel),
            &QPushButton::clicked, this, &QDialog::reject);
}

void CIPConflictDlg::done(int result) {
    m_remember = DialogBuilder::control<QCheckBox>(this, ids::kRemember)->isChecked();
    QDialog::done(result);
}

bool CIPConflictDlg::ask(QWidget* parent, const QString& currentIp, const QString& newIp,
                         bool& remember) {
    CIPConflictDlg dialog(parent, currentIp, newIp);
    const bool yes = dialog.exec() == QDialog::Accepted;
    remember = dialog.remember();
    return yes;
}
