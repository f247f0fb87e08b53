/*
 * Network-configuration tab page: the constructor presets the three address fields, checks 1034
 * and clears label 1032, then wires four buttons and the start-address field (1012) to slots.
 * EnableCommands ties 1016 and 1137 to the selection and switches 1015 and 1138 off on every call.
 */
#include "tabs/CNetConfigDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/CTandrelDlg.h"
#include "resources/IpAddressEdit.h"

namespace {
// Packs four octets into one host-order value, most significant first: ip(192, 168, 1, 30) gives
// 0xC0A8011E. Each part must stay within 0..255, or it spills into the next byte.
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}
}  // namespace

CNetConfigDlg::CNetConfigDlg(QWidget* tabControl)
    : TabPage(tandrel::res::kNetConfigPage, tabControl) {
    button(1015)->setEnabled(false);
    checkBox(1034)->setChecked(true);
    label(1032)->clear();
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

void CNetConfigDlg::OnPreviewIp() {}

void CNetConfigDlg::OnApplyIp() {}

void CNetConfigDlg::OnPreviewSerial() {}

void CNetConfigDlg::OnApplySerial() {}

void CNetConfigDlg::OnMenuSetIp() {}

void CNetConfigDlg::OnMenuSetSerial() {}
