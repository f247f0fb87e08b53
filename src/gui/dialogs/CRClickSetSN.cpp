#include "gui/dialogs/CRClickSetSN.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/netconfig/device_requests.h"
#include "core/netconfig/single_device.h"
#include "gui/templates/DialogBuilder.h"

CRClickSetSN::CRClickSetSN(PageHost& host, const QString& currentSerial)
    : QDialog(host.parentWindow()), m_host(host) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kSetSerialDialog), this);
    edit(1126)->setText(currentSerial);
    edit(1127)->clear();
    setWindowTitle(QStringLiteral("设置SN号"));
    connect(DialogBuilder::control<QPushButton>(this, 1), &QPushButton::clicked, this,
            &CRClickSetSN::OnOK);
    connect(DialogBuilder::control<QPushButton>(this, 2), &QPushButton::clicked, this,
            &QDialog::reject);
}

QLineEdit* CRClickSetSN::edit(int id) const {
    return DialogBuilder::control<QLineEdit>(this, id);
}

void CRClickSetSN::OnOK() {
    // The serial broadcast does not wait for an answer, so it runs right here.
    const auto result = tandrel::confirmSingleSerialChange(
        m_host.selectedRows(), m_host.prompter(), tandrel::networkRecordSender(),
        edit(1127)->text().toStdString(), m_host.GetLocalAdapterIp());
    if (result == tandrel::SingleSerialResult::Sent) accept();
}
