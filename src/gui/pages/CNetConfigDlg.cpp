#include "gui/pages/CNetConfigDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/text_helpers.h"
#include "gui/bridge/ModalTask.h"
#include "gui/dialogs/CRClickSetIPDlg.h"
#include "gui/dialogs/CRClickSetSN.h"
#include "gui/widgets/IpAddressEdit.h"

namespace {
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}
}  // namespace

CNetConfigDlg::CNetConfigDlg(PageHost& host, QWidget* tabControl)
    : TabPage(tandrel::res::kNetConfigPage, host, tabControl) {
    button(1015)->setEnabled(false);
    checkBox(1034)->setChecked(true);
    label(1032)->clear();
    label(1117)->setText(QStringLiteral("起始SN号"));
    ipControl(1012)->setAddress(ip(192, 168, 1, 30));
    ipControl(1013)->setAddress(ip(255, 255, 255, 0));
    ipControl(1014)->setAddress(ip(192, 168, 1, 1));

    connect(button(1016), &QPushButton::clicked, this, &CNetConfigDlg::OnPreviewIp);
    connect(button(1015), &QPushButton::clicked, this, &CNetConfigDlg::OnApplyIp);
    connect(button(1137), &QPushButton::clicked, this, &CNetConfigDlg::OnPreviewSerial);
    connect(button(1138), &QPushButton::clicked, this, &CNetConfigDlg::OnApplySerial);
    connect(ipControl(1012), &IpAddressEdit::fieldChanged, this, &CNetConfigDlg::OnStartIpChanged);
}

IpAddressEdit* CNetConfigDlg::ipControl(int id) const {
    return control<IpAddressEdit>(id);
}

void CNetConfigDlg::EnableCommands(bool any) {
    button(1016)->setEnabled(any);
    button(1137)->setEnabled(any);
    button(1015)->setEnabled(false);
    button(1138)->setEnabled(false);
}

void CNetConfigDlg::OnStartIpChanged() {
    label(1032)->clear();
}

void CNetConfigDlg::OnPreviewIp() {
    label(1032)->clear();
    button(1015)->setEnabled(false);
    button(1138)->setEnabled(false);
    const tandrel::IpPreviewOptions options{ipControl(1012)->address(), checkBox(1034)->isChecked(),
                                            checkBox(1010)->isChecked()};
    tandrel::SelectedRows& rows = m_host.selectedRows();
    if (!tandrel::isAcceptableNewIp(options.start)) {
        rows.clearResultColumns(true);
        label(1032)->setText(QString::fromUtf8(tandrel::kBadIpText));
        return;
    }
    // Probing waits on the network; the window stays painted meanwhile.
    ModalTask::run(m_host.parentWindow(), QStringLiteral("正在检测IP地址…"), [&] {
        tandrel::previewIpAddresses(rows, tandrel::systemAddressProbe(), options);
    });
    button(1015)->setEnabled(true);
}

void CNetConfigDlg::OnApplyIp() {
    const tandrel::NetworkSettings settings{ipControl(1013)->address(), ipControl(1014)->address(),
                                            checkBox(1009)->isChecked()};
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    ModalTask::run(m_host.parentWindow(), QStringLiteral("正在设置IP地址…"), [&] {
        tandrel::applyIpAddresses(rows, tandrel::systemAddressProbe(), prompter,
                                  tandrel::networkRecordSender(), settings, adapter);
    });
}

void CNetConfigDlg::OnPreviewSerial() {
    button(1015)->setEnabled(false);
    button(1138)->setEnabled(false);
    const std::string start = edit(1058)->text().toStdString();
    if (tandrel::previewSerialNumbers(m_host.selectedRows(), m_host.prompter(), start))
        button(1138)->setEnabled(true);
}

void CNetConfigDlg::OnApplySerial() {
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    ModalTask::run(m_host.parentWindow(), QStringLiteral("正在设置SN号…"), [&] {
        tandrel::applySerialNumbers(rows, prompter, tandrel::networkRecordSender(), adapter);
    });
}

void CNetConfigDlg::OnMenuSetIp() {
    if (selectedRowCount() != 1) return;
    std::uint32_t current = 0;
    tandrel::TextToIp(m_host.selectedRows().cellText(0, tandrel::kColumnIp), current);
    CRClickSetIPDlg dialog(m_host, current);
    dialog.exec();
}

void CNetConfigDlg::OnMenuSetSerial() {
    if (selectedRowCount() != 1) return;
    tandrel::DeviceInfo record;
    if (!m_host.selectedRows().findSelectedDevice(0, record)) return;
    CRClickSetSN dialog(m_host, QString::fromStdString(record.serial()));
    dialog.exec();
}
