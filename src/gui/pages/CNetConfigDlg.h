#pragma once

#include "gui/pages/TabPage.h"

class ConfirmChoice;
class IpAddressEdit;

// Tab "网络配置": consecutive IP addresses and serial numbers for the selected devices, each
// with a preview and an apply step.
class CNetConfigDlg : public TabPage {
    Q_OBJECT
  public:
    CNetConfigDlg(PageHost& host, QWidget* tabControl);

    // The two previews follow the selection; the two apply buttons only come on
    // after a preview, so every change of the selection turns them off.
    void EnableCommands(bool any) override;

    // Context-menu commands, run on a selected list of exactly one row.
    void OnMenuSetIp();
    void OnMenuSetSerial();

    IpAddressEdit* ipControl(int id) const;

  private slots:
    void OnPreviewIp();
    void OnApplyIp();
    void OnPreviewSerial();
    void OnApplySerial();
    void OnStartIpChanged();

  private:
    ConfirmChoice* m_confirm = nullptr;  // 完成后重新搜索确认
};
