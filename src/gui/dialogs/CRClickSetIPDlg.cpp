/*
 * Lets the user give the one selected device a new address, mask and gateway, or DHCP. The
 * constructor fills the fields from the current address. OnOK checks the input, then runs the
 * probe and the change on a worker through ModalTask. Errors go to the error line. A sent change
 * is handed to confirmDialogChange with a step that records the run, and the dialog closes.
 */
#include "gui/dialogs/CRClickSetIPDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/confirm/sent_records.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/netconfig/network_checks.h"
#include "core/netconfig/run_changes.h"
#include "core/netconfig/single_device.h"
#include "gui/bridge/ModalTask.h"
#include "gui/pages/RunConfirmation.h"
#include "gui/pages/WindowRunRecord.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/IpAddressEdit.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::set_ip_ids;
}  // namespace

CRClickSetIPDlg::CRClickSetIPDlg(PageHost& host, std::uint32_t currentIp)
    : QDialog(host.parentWindow()), m_host(host) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kSetIpDialog), this);
    const std::uint32_t subnet = currentIp & 0xFFFFFF00u;
    ipControl(ids::kOldIp)->setAddress(currentIp);
    ipControl(ids::kNewIp)->setAddress(subnet | 30);
    ipControl(ids::kMask)->setAddress(0xFFFFFF00u);
    ipControl(ids::kGateway)->setAddress(subnet | 1);
    errorLine()->clear();
    setWindowTitle(Translation::text(tandrel::gui_text::kSetIpTitle));

    // Any edit of the new address clears an earlier error.
    connect(ipControl(ids::kNewIp), &IpAddressEdit::fieldChanged, errorLine(), &QLabel::clear);
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &CRClickSetIPDlg::OnOK);
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdCancel),
            &QPushButton::clicked, this, &QDialog::reject);
}

IpAddressEdit* CRClickSetIPDlg::ipControl(int id) const {
    return DialogBuilder::control<IpAddressEdit>(this, id);
}

QLabel* CRClickSetIPDlg::errorLine() const {
    return DialogBuilder::control<QLabel>(this, ids::kError);
}

void CRClickSetIPDlg::OnOK() {
    const std::uint32_t newIp = ipControl(ids::kNewIp)->address();
    if (!tandrel::isAcceptableNewIp(newIp)) {
        errorLine()->setText(Translation::text(tandrel::kBadIpText));
        return;
    }
    tandrel::SelectedRows& rows = m_host.selectedRows();
    // The row count is checked here too, so a wrong selection is reported before any network work
    // starts.
    if (rows.rowCount() != 1) {
        errorLine()->setText(Translation::text(tandrel::kStatusFailed));
        return;
    }
    const tandrel::NetworkSettings settings{
        ipControl(ids::kMask)->address(), ipControl(ids::kGateway)->address(),
        DialogBuilder::control<QCheckBox>(this, ids::kUseDhcp)->isChecked()};
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::Prompter& prompter = m_host.prompter();
    // A refusal text from the settings check is shown as a message, and the dialog stays open for
    // correction.
    if (const auto refusal = tandrel::networkSettingsRefusal(settings, newIp)) {
        prompter.message(*refusal);
        return;
    }
    auto result = tandrel::SingleIpResult::NoRecord;
    tandrel::SentRecords sender(tandrel::networkRecordSender());
    // The probe and the set-IP reply wait on the network; the window stays painted meanwhile.
    ModalTask::runToEnd(this, Translation::text(tandrel::gui_text::kSettingIp), [&] {
        // result, rows, prompter and sender are captured by reference; runToEnd returns only after
        // the work has ended, so they outlive it.
        result = tandrel::confirmSingleIpChange(rows, tandrel::systemAddressProbe(), prompter,
                                                sender, newIp, settings, adapter);
    });
    switch (result) {
        case tandrel::SingleIpResult::BadAddress:
            errorLine()->setText(Translation::text(tandrel::kBadIpText));
            break;
        case tandrel::SingleIpResult::NotOneRow:
            errorLine()->setText(Translation::text(tandrel::kStatusFailed));
            break;
        case tandrel::SingleIpResult::NoRecord:
        // NoRecord and Declined leave the dialog open with no error text.
        case tandrel::SingleIpResult::Declined:
            break;
        case tandrel::SingleIpResult::Sent:
            confirmDialogChange(m_host, this, sender.sentRows(rows), [this, settings] {
                // The recorded step derives each row's changes from settings, which the lambda
                // captures by value rather than reading the fields again.
                recordWindowRun(m_host, "set-ip", [settings](const tandrel::SelectedRow& row) {
                    return tandrel::ipRunChanges(row, settings);
                });
            });
            accept();
            break;
    }
}
