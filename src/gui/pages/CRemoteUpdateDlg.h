#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/file_checks.h"
#include "core/maintenance/one_shot_commands.h"
#include "core/maintenance/upgrade_runner.h"
#include "gui/pages/TabPage.h"

class ConfirmChoice;
class RunJobsChoice;

// Tab "设备升级": firmware upgrade, configuration import and verification, and the five
// one-shot commands (factory reset, IP reset, both, time sync, reboot).
class CRemoteUpdateDlg : public TabPage {
    Q_OBJECT
  public:
    CRemoteUpdateDlg(PageHost& host, QWidget* tabControl);
    ~CRemoteUpdateDlg() override;

    // The one-shot buttons follow the selection; 升级 also needs an upgrade path, 导入 and 校验
    // a configuration path. While an upgrade runs every command is off and 升级 is its Cancel.
    void EnableCommands(bool any) override;
    // An upgrade is running.
    bool runInProgress() const override;
    QString quitQuestion() const override;

    // The one-shot commands, from their buttons and from the context menu.
    void OnFactoryReset();
    void OnIpReset();
    void OnFactoryIpReset();
    void OnSyncTime();
    void OnReboot();
    // Context menu "升级设备": choose a file, then start the upgrade.
    void OnMenuUpgrade();

    int runningUpgrades() const;
    // Devices the factory reset and the configuration import and verify serve at once.
    int runJobs() const;

  signals:
    // The last worker of the running upgrades has finished and 升级 is back.
    void upgradesFinished();

  private slots:
    void OnBrowseUpgrade();
    void OnUpgrade();
    void OnBrowseConfig();
    void OnImportConfig();
    void OnVerifyConfig();
    void OnUpgradePathChanged();
    void OnConfigPathChanged();

  private:
    // Shows the shared file check's refusal in a message box; true when there is one.
    bool refuseFile(const std::optional<tandrel::UiText>& refusal);
    void loadPaths();
    void savePaths() const;
    void runOneShot(tandrel::OneShotCommand command);
    void onUpgradesFinished();
    bool upgrading() const;
    void updateButtons();
    // The question before an upgrade of the selected devices with this file; true for Yes.
    bool confirmUpgrade(const QString& path);
    std::set<std::string> selectedAddresses() const;

    bool m_any = false;              // the selected list has rows
    bool m_cancelRequested = false;  // Cancel was pressed during this upgrade
    std::string m_upgradePath;       // the file of the upgrade, for the run record
    // Addresses of the devices in the running upgrades, until the last of them has finished: a
    // device is never sent two files at once.
    std::set<std::string> m_upgradingAddresses;
    RunJobsChoice* m_jobs = nullptr;
    ConfirmChoice* m_confirm = nullptr;  // 完成后重新搜索确认
    // Declared last: destroyed first, so its workers are joined while the page still exists.
    std::unique_ptr<tandrel::UpgradeRunner> m_upgrade;
};
