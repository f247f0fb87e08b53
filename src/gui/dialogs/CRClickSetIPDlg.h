#pragma once

#include <QDialog>
#include <cstdint>

#include "gui/pages/PageHost.h"

class IpAddressEdit;
class QLabel;

// "设置IP地址": a new address, mask and gateway (or DHCP) for the one selected device.
class CRClickSetIPDlg : public QDialog {
    Q_OBJECT
  public:
    CRClickSetIPDlg(PageHost& host, std::uint32_t currentIp);

    IpAddressEdit* ipControl(int id) const;
    QLabel* errorLine() const;

  private slots:
    void OnOK();

  private:
    PageHost& m_host;
};
