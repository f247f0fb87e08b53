#include "gui/pages/CRemoteUpdateDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "core/maintenance/config_transfer.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "gui/bridge/ModalTask.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/RunJobsChoice.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::remote_update_ids;
const QString kSection = QStringLiteral("CRemoteUpdateDlg");
const QString kUpgradePath = QStringLiteral("UpgradePath");
const QString kConfigPath = QStringLiteral("ConfigPath");

QString openExistingFile(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

// 32 upper-case hexadecimal digits, or an empty text when the file cannot be read or is no
// regular file (a FIFO would otherwise hold the window).
QString md5Text(const QString& path) {
    const auto digest = tandrel::md5OfFile(path.toStdString());
    return digest ? QString::fromStdString(*digest) : QString();
}
}  // namespace

CRemoteUpdateDlg::CRemoteUpdateDlg(PageHost& host, QWidget* tabControl)
    : TabPage(tandrel::res::kRemoteUpdatePage, host, tabControl), m_chooseFile(openExistingFile) {
    connect(button(ids::kBrowseUpgrade), &QPushButton::clicked, this,
            &CRemoteUpdateDlg::OnBrowseUpgrade);
    connect(button(ids::kUpgrade), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnUpgrade);
    connect(button(ids::kBrowseConfig), &QPushButton::clicked, this,
            &CRemoteUpdateDlg::OnBrowseConfig);
    connect(button(ids::kImportConfig), &QPushButton::clicked, this,
            &CRemoteUpdateDlg::OnImportConfig);
    connect(button(ids::kVerifyConfig), &QPushButton::clicked, this,
            &CRemoteUpdateDlg::OnVerifyConfig);
    connect(button(ids::kFactoryReset), &QPushButton::clicked, this,
            &CRemoteUpdateDlg::OnFactoryReset);
    connect(button(ids::kIpReset), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnIpReset);
    connect(button(ids::kFactoryIpReset), &QPushButton::clicked, this,
            &CRemoteUpdateDlg::OnFactoryIpReset);
    connect(button(ids::kSyncTime), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnSyncTime);
    connect(button(ids::kReboot), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnReboot);
    connect(edit(ids::kUpgradePath), &QLineEdit::textChanged, this,
            &CRemoteUpdateDlg::OnUpgradePathChanged);
    connect(edit(ids::kConfigPath), &QLineEdit::textChanged, this,
            &CRemoteUpdateDlg::OnConfigPathChanged);
    m_jobs = new RunJobsChoice(comboBox(ids::kJobs));
    loadPaths();
}

CRemoteUpdateDlg::~CRemoteUpdateDlg() {
    // The runner tells running transfers to give up and joins its workers, before the
    // widgets they post to go away; then the paths are stored.
    m_upgrade.reset();
    savePaths();
}

void CRemoteUpdateDlg::loadPaths() {
    QSettings settings;
    settings.beginGroup(kSection);
    edit(ids::kUpgradePath)->setText(settings.value(kUpgradePath).toString());
    edit(ids::kConfigPath)->setText(settings.value(kConfigPath).toString());
}

void CRemoteUpdateDlg::savePaths() const {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kUpgradePath, edit(ids::kUpgradePath)->text());
    settings.setValue(kConfigPath, edit(ids::kConfigPath)->text());
}

void CRemoteUpdateDlg::EnableCommands(bool any) {
    for (int command :
         {ids::kFactoryReset, ids::kIpReset, ids::kFactoryIpReset, ids::kSyncTime, ids::kReboot})
        button(command)->setEnabled(any);
    button(ids::kUpgrade)->setEnabled(any && !edit(ids::kUpgradePath)->text().isEmpty());
    const bool config = any && !edit(ids::kConfigPath)->text().isEmpty();
    button(ids::kImportConfig)->setEnabled(config);
    button(ids::kVerifyConfig)->setEnabled(config);
}

void CRemoteUpdateDlg::OnUpgradePathChanged() {
    button(ids::kUpgrade)
        ->setEnabled(!edit(ids::kUpgradePath)->text().isEmpty() && selectedRowCount() > 0);
}

void CRemoteUpdateDlg::OnConfigPathChanged() {
    const bool enable = !edit(ids::kConfigPath)->text().isEmpty() && selectedRowCount() > 0;
    button(ids::kImportConfig)->setEnabled(enable);
    button(ids::kVerifyConfig)->setEnabled(enable);
}

void CRemoteUpdateDlg::OnBrowseUpgrade() {
    const QString path =
        m_chooseFile(this, Translation::text(tandrel::gui_text::kChooseUpgradeFile),
                     QString::fromUtf8(tandrel::gui_text::kUpgradeFileFilter));
    if (path.isEmpty()) return;
    if (edit(ids::kUpgradePath)->text() == QString::fromUtf8(tandrel::gui_text::kDigestRequest)) {
        const QString digest = md5Text(path);
        if (!digest.isEmpty()) edit(ids::kUpgradePath)->setText(digest);
        return;
    }
    edit(ids::kUpgradePath)->setText(QDir::toNativeSeparators(path));
}

void CRemoteUpdateDlg::OnMenuUpgrade() {
    if (selectedRowCount() != 1) return;
    const QString path =
        m_chooseFile(this, Translation::text(tandrel::gui_text::kChooseUpgradeFile),
                     QString::fromUtf8(tandrel::gui_text::kUpgradeFileFilter));
    if (path.isEmpty()) return;
    edit(ids::kUpgradePath)->setText(QDir::toNativeSeparators(path));
    OnUpgrade();  // whether 升级 is enabled or not
}

void CRemoteUpdateDlg::OnUpgrade() {
    if (!m_upgrade) {
        tandrel::UpgradeCallbacks callbacks;
        // Runs on a worker thread: it only posts to the UI thread.
        callbacks.allFinished = [this] {
            QMetaObject::invokeMethod(this, &CRemoteUpdateDlg::onUpgradesFinished,
                                      Qt::QueuedConnection);
        };
        m_upgrade =
            std::make_unique<tandrel::UpgradeRunner>(m_host.selectedRows(), std::move(callbacks));
    }
    if (m_upgrade->start(edit(ids::kUpgradePath)->text().toStdString()) ==
        tandrel::UpgradeStart::Started)
        button(ids::kUpgrade)->setEnabled(false);
}

int CRemoteUpdateDlg::runningUpgrades() const {
    return m_upgrade ? m_upgrade->runningUpgrades() : 0;
}

int CRemoteUpdateDlg::runJobs() const {
    return m_jobs->jobs();
}

void CRemoteUpdateDlg::onUpgradesFinished() {
    button(ids::kUpgrade)->setEnabled(true);
    emit upgradesFinished();
}

void CRemoteUpdateDlg::OnBrowseConfig() {
    const QString path = m_chooseFile(this, Translation::text(tandrel::gui_text::kChooseConfigFile),
                                      QString::fromUtf8(tandrel::gui_text::kConfigFileFilter));
    if (!path.isEmpty()) edit(ids::kConfigPath)->setText(QDir::toNativeSeparators(path));
}

void CRemoteUpdateDlg::OnImportConfig() {
    const std::string path = edit(ids::kConfigPath)->text().toStdString();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    const int jobs = runJobs();
    ModalTask::run(m_host.parentWindow(), QString::fromUtf8(tandrel::maintenance_text::kImporting),
                   [&] { tandrel::runConfigImport(rows, path, jobs); });
}

void CRemoteUpdateDlg::OnVerifyConfig() {
    const std::string path = edit(ids::kConfigPath)->text().toStdString();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    const int jobs = runJobs();
    ModalTask::run(m_host.parentWindow(),
                   QString::fromUtf8(tandrel::maintenance_text::kVerifyOperation),
                   [&] { tandrel::runConfigVerify(rows, path, jobs); });
}

void CRemoteUpdateDlg::runOneShot(tandrel::OneShotCommand command) {
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    const QString text = QString::fromUtf8(tandrel::oneShotCommandInfo(command).operationText);
    const int jobs = runJobs();
    ModalTask::run(m_host.parentWindow(), text, [&] {
        tandrel::runOneShotCommand(
            command, rows, prompter, adapter, {}, [] { return std::time(nullptr); }, jobs);
    });
}

void CRemoteUpdateDlg::OnFactoryReset() {
    runOneShot(tandrel::OneShotCommand::FactoryReset);
}

void CRemoteUpdateDlg::OnIpReset() {
    runOneShot(tandrel::OneShotCommand::IpReset);
}

void CRemoteUpdateDlg::OnFactoryIpReset() {
    runOneShot(tandrel::OneShotCommand::FactoryAndIpReset);
}

void CRemoteUpdateDlg::OnSyncTime() {
    runOneShot(tandrel::OneShotCommand::TimeSync);
}

void CRemoteUpdateDlg::OnReboot() {
    runOneShot(tandrel::OneShotCommand::Reboot);
}
