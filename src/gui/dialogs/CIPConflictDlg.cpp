/*
 * Builds the IP-conflict prompt from its template and shows both addresses and the question. ask
 * runs it modally and reports both the answer and the state of the remember box.
 */
#include "gui/dialogs/CIPConflictDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::ip_conflict_ids;
}  // namespace

CIPConflictDlg::CIPConflictDlg(QWidget* parent, const QString& currentIp, const QString& newIp)
    : QDialog(parent) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kIpConflictDialog), this);
    DialogBuilder::control<QLabel>(this, ids::kOldIp)
        ->setText(Translation::text(tandrel::gui_text::kOldIpLine).arg(currentIp));
    DialogBuilder::control<QLabel>(this, ids::kNewIp)
        ->setText(Translation::text(tandrel::gui_text::kNewIpLine).arg(newIp));
    DialogBuilder::control<QLabel>(this, ids::kQuestion)
        ->setText(Translation::text(tandrel::gui_text::kConflictQuestion));
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &QDialog::accept);
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdCancel),
            &QPushButton::clicked, this, &QDialog::reject);
}

void CIPConflictDlg::done(int result) {
    // Accept, reject and the close box all go through done, so the check box is read however the
    // dialog ends, before it closes.
    m_remember = DialogBuilder::control<QCheckBox>(this, ids::kRemember)->isChecked();
    QDialog::done(result);
}

bool CIPConflictDlg::ask(QWidget* parent, const QString& currentIp, const QString& newIp,
                         bool& remember) {
    CIPConflictDlg dialog(parent, currentIp, newIp);
    const bool yes = dialog.exec() == QDialog::Accepted;
    // remember is written whatever the answer, so the caller also sees the box's state after a No.
    remember = dialog.remember();
    return yes;
}
