/*
 * Lets the user type a new serial for the one selected device and sends it straight from the UI
 * thread. Only a sent change is confirmed, recorded as set-sn, and closes the dialog.
 */
#include "gui/dialogs/CRClickSetSN.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/confirm/sent_records.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/run_changes.h"
#include "core/netconfig/single_device.h"
#include "gui/pages/RunConfirmation.h"
#include "gui/pages/WindowRunRecord.h"
#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::set_serial_ids;
}  // namespace

CRClickSetSN::CRClickSetSN(PageHost& host, const QString& currentSerial)
    : QDialog(host.parentWindow()), m_host(host) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kSetSerialDialog), this);
    edit(ids::kOldSerial)->setText(currentSerial);
    edit(ids::kNewSerial)->clear();
    // Typing goes into the new serial at once; the old one is only shown, and Tab skips it.
    edit(ids::kOldSerial)->setFocusPolicy(Qt::NoFocus);
    edit(ids::kNewSerial)->setFocus(Qt::OtherFocusReason);
    setWindowTitle(Translation::text(tandrel::gui_text::kSetSerialTitle));
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &CRClickSetSN::OnOK);
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdCancel),
            &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* CRClickSetSN::edit(int id) const {
    return DialogBuilder::control<QLineEdit>(this, id);
}

void CRClickSetSN::OnOK() {
    // The serial broadcast does not wait for an answer, so it runs right here.
    tandrel::SentRecords sender(tandrel::networkRecordSender());
    // The typed text goes as is, converted by toStdString to UTF-8, along with the local adapter
    // address the host reports.
    const auto result = tandrel::confirmSingleSerialChange(
        m_host.selectedRows(), m_host.prompter(), sender,
        edit(ids::kNewSerial)->text().toStdString(), m_host.GetLocalAdapterIp());
    // Any other result returns with the dialog still open, and this method writes nothing to it.
    if (result != tandrel::SingleSerialResult::Sent) return;
    // selectedRows is asked again for sentRows. The run is recorded through serialRunChanges,
    // which is passed as the function to apply to each row.
    confirmDialogChange(m_host, this, sender.sentRows(m_host.selectedRows()),
                        [this] { recordWindowRun(m_host, "set-sn", tandrel::serialRunChanges); });
    accept();
}
