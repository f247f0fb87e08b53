#pragma once

#include <functional>
#include <memory>

#include "core/maintenance/one_shot_commands.h"
#include "core/maintenance/upgrade_runner.h"
#include "gui/pages/TabPage.h"

class RunJobsChoice;

// Tab "设备升级": firmware upgrade, configuration import and verification, and the five
// one-shot commands (factory reset, IP reset, both, time sync, reboot).
class CRemoteUpdateDlg : public TabPage {
    Q_OBJECT
  public:
    // Shows a file-open dialog for an existing file; the chosen path, or empty on cancel.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

    CRemoteUpdateDlg(PageHost& host, QWidget* tabControl);
    ~CRemoteUpdateDlg() override;

    // The one-shot buttons follow the selection; 升级 also needs an upgrade path, 导入 and 校验
    // a configuration path.
    void EnableCommands(bool any) override;

    // The one-shot commands, from their buttons and from the context menu.
    void OnFactoryReset();
    void OnIpReset();
    void OnFactoryIpReset();
    void OnSyncTime();
    void OnReboot();
    // Context menu "升级设备": choose a file, then start the upgrade.
    void OnMenuUpgrade();

    // Replaces the file-open dialog, for tests.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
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
    void loadPaths();
    void savePaths() const;
    void runOneShot(tandrel::OneShotCommand command);
    void onUpgradesFinished();

    FileChooser m_chooseFile;
    RunJobsChoice* m_jobs = nullptr;
    // Declared last: destroyed first, so its workers are joined while the page still exists.
    std::unique_ptr<tandrel::UpgradeRunner> m_upgrade;
};
