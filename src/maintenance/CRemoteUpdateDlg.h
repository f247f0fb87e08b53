#pragma once

#include "app/TabPage.h"

// Tab "设备升级": firmware upgrade, configuration import and verification, and the five
// one-shot commands (factory reset, IP reset, both, time sync, reboot).
class CRemoteUpdateDlg : public TabPage {
    Q_OBJECT
  public:
    explicit CRemoteUpdateDlg(QWidget* tabControl);
    ~CRemoteUpdateDlg() override;

    // 1046..1050 follow the selection; 1043 also needs an upgrade path (1038), 1045 and 1056
    // a configuration path (1040).
    void EnableCommands(bool any) override;

    // The one-shot commands: buttons 1046, 1047, 1050, 1048, 1049 and the context menu.
    void OnFactoryReset();
    void OnIpReset();
    void OnFactoryIpReset();
    void OnSyncTime();
    void OnReboot();
    // Context menu "升级设备": choose a file, then start the upgrade.
    void OnMenuUpgrade();

  private slots:
    void OnBrowseUpgrade();
    void OnUpgrade();
    void OnBrowseConfig();
    void OnImportConfig();
    void OnVerifyConfig();
    void OnUpgradePathChanged();
    void OnConfigPathChanged();

  private:
    void loadPaths();
    void savePaths() const;
};
