#include "gui/pages/CRemoteUpdateDlg.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "core/maintenance/config_transfer.h"
#include "core/maintenance/maintenance_texts.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/bridge/ModalTask.h"
#include "gui/widgets/ReportListView.h"
#include "gui/widgets/RunJobsChoice.h"
#include "gui/widgets/UpgradeProgressDelegate.h"

namespace {
const QString kSection = QStringLiteral("CRemoteUpdateDlg");
const QString kUpgradePath = QStringLiteral("UpgradePath");
const QString kConfigPath = QStringLiteral("ConfigPath");

const QString kUpgradeTitle = QStringLiteral("选择升级文件");
const QString kUpgradeFilter = QStringLiteral("Data Files (*.ram *.img *.cfg);;All Files (*.*)");
const QString kConfigTitle = QStringLiteral("选择配置文件");
const QString kConfigFilter = QStringLiteral("Data Files (*.cfg)");

QString openExistingFile(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

// 32 upper-case hexadecimal digits, or an empty text when the file cannot be read.
QString md5Text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex().toUpper());
}
}  // namespace

CRemoteUpdateDlg::CRemoteUpdateDlg(QWidget* tabControl)
    : TabPage(tandrel::res::kRemoteUpdatePage, tabControl), m_chooseFile(openExistingFile) {
    connect(button(1042), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnBrowseUpgrade);
    connect(button(1043), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnUpgrade);
    connect(button(1044), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnBrowseConfig);
    connect(button(1045), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnImportConfig);
    connect(button(1056), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnVerifyConfig);
    connect(button(1046), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnFactoryReset);
    connect(button(1047), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnIpReset);
    connect(button(1050), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnFactoryIpReset);
    connect(button(1048), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnSyncTime);
    connect(button(1049), &QPushButton::clicked, this, &CRemoteUpdateDlg::OnReboot);
    connect(edit(1038), &QLineEdit::textChanged, this, &CRemoteUpdateDlg::OnUpgradePathChanged);
    connect(edit(1040), &QLineEdit::textChanged, this, &CRemoteUpdateDlg::OnConfigPathChanged);
    m_jobs = new RunJobsChoice(comboBox(1151));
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
    edit(1038)->setText(settings.value(kUpgradePath).toString());
    edit(1040)->setText(settings.value(kConfigPath).toString());
}

void CRemoteUpdateDlg::savePaths() const {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kUpgradePath, edit(1038)->text());
    settings.setValue(kConfigPath, edit(1040)->text());
}

void CRemoteUpdateDlg::EnableCommands(bool any) {
    for (int id : {1046, 1047, 1048, 1049, 1050}) button(id)->setEnabled(any);
    button(1043)->setEnabled(any && !edit(1038)->text().isEmpty());
    const bool config = any && !edit(1040)->text().isEmpty();
    button(1045)->setEnabled(config);
    button(1056)->setEnabled(config);
}

void CRemoteUpdateDlg::OnUpgradePathChanged() {
    button(1043)->setEnabled(!edit(1038)->text().isEmpty() && selectedRowCount() > 0);
}

void CRemoteUpdateDlg::OnConfigPathChanged() {
    const bool enable = !edit(1040)->text().isEmpty() && selectedRowCount() > 0;
    button(1045)->setEnabled(enable);
    button(1056)->setEnabled(enable);
}

void CRemoteUpdateDlg::OnBrowseUpgrade() {
    const QString path = m_chooseFile(this, kUpgradeTitle, kUpgradeFilter);
    if (path.isEmpty()) return;
    // Typing "md5" into the path turns the file choice into a digest display.
    if (edit(1038)->text() == QStringLiteral("md5")) {
        const QString digest = md5Text(path);
        if (!digest.isEmpty()) edit(1038)->setText(digest);
        return;
    }
    edit(1038)->setText(QDir::toNativeSeparators(path));
}

void CRemoteUpdateDlg::OnMenuUpgrade() {
    if (!m_main || selectedRowCount() != 1) return;
    const QString path = m_chooseFile(this, kUpgradeTitle, kUpgradeFilter);
    if (path.isEmpty()) return;
    edit(1038)->setText(QDir::toNativeSeparators(path));
    OnUpgrade();  // whether button 1043 is enabled or not
}

void CRemoteUpdateDlg::OnUpgrade() {
    if (!m_main) return;
    if (!m_upgrade) {
        tandrel::UpgradeCallbacks callbacks;
        // Both run on worker threads: they only post to the UI thread.
        callbacks.progress = [this](const tandrel::RowKey& key, int percent) {
            QMetaObject::invokeMethod(
                this, [this, key, percent] { showProgress(key, percent); }, Qt::QueuedConnection);
        };
        callbacks.allFinished = [this] {
            QMetaObject::invokeMethod(this, &CRemoteUpdateDlg::onUpgradesFinished,
                                      Qt::QueuedConnection);
        };
        m_upgrade = std::make_unique<tandrel::UpgradeRunner>(
            m_main->selectedRows(), std::move(callbacks), m_upgradeOptions);
    }
    prepareProgressCells();
    if (m_upgrade->start(edit(1038)->text().toStdString()) == tandrel::UpgradeStart::Started)
        button(1043)->setEnabled(false);
}

int CRemoteUpdateDlg::runningUpgrades() const {
    return m_upgrade ? m_upgrade->runningUpgrades() : 0;
}

int CRemoteUpdateDlg::runJobs() const {
    return m_jobs->jobs();
}

void CRemoteUpdateDlg::onUpgradesFinished() {
    button(1043)->setEnabled(true);
    emit upgradesFinished();
}

void CRemoteUpdateDlg::prepareProgressCells() {
    ReportListView* list = m_main->selectedList();
    if (!m_progressDelegate) {
        m_progressDelegate = new UpgradeProgressDelegate(list);
        list->setItemDelegateForColumn(tandrel::kColumnStatus, m_progressDelegate);
    }
    for (int row = 0; row < list->rowCount(); ++row)
        if (QTableWidgetItem* cell = list->item(row, tandrel::kColumnStatus))
            cell->setData(UpgradeProgressDelegate::kProgressRole, QVariant());
}

// The device may sit on another row by now, or be no longer listed. A status blanked by a
// rebuild of the list still belongs to the running upgrade.
void CRemoteUpdateDlg::showProgress(const tandrel::RowKey& key, int percent) {
    ReportListView* list = m_main ? m_main->selectedList() : nullptr;
    if (!list) return;
    const int row = m_main->selectedRows().rowOfKey(key);
    if (row < 0 || row >= list->rowCount()) return;
    QTableWidgetItem* cell = list->item(row, tandrel::kColumnStatus);
    if (cell && (cell->text().isEmpty() ||
                 cell->text() == QString::fromUtf8(tandrel::maintenance_text::kUpgrading)))
        cell->setData(UpgradeProgressDelegate::kProgressRole, percent);
}

void CRemoteUpdateDlg::OnBrowseConfig() {
    const QString path = m_chooseFile(this, kConfigTitle, kConfigFilter);
    if (!path.isEmpty()) edit(1040)->setText(QDir::toNativeSeparators(path));
}

void CRemoteUpdateDlg::OnImportConfig() {
    if (!m_main) return;
    const std::string path = edit(1040)->text().toStdString();
    tandrel::SelectedRows& rows = m_main->selectedRows();
    const int jobs = runJobs();
    ModalTask::run(window(), QStringLiteral("正在导入……"),
                   [&] { tandrel::runConfigImport(rows, path, jobs); });
}

void CRemoteUpdateDlg::OnVerifyConfig() {
    if (!m_main) return;
    const std::string path = edit(1040)->text().toStdString();
    tandrel::SelectedRows& rows = m_main->selectedRows();
    const int jobs = runJobs();
    ModalTask::run(window(), QStringLiteral("校验参数"),
                   [&] { tandrel::runConfigVerify(rows, path, jobs); });
}

void CRemoteUpdateDlg::runOneShot(tandrel::OneShotCommand command) {
    if (!m_main) return;
    const std::string adapter = m_main->GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_main->selectedRows();
    tandrel::Prompter& prompter = m_main->prompter();
    const QString text = QString::fromUtf8(tandrel::oneShotCommandInfo(command).operationText);
    const int jobs = runJobs();
    ModalTask::run(window(), text, [&] {
        tandrel::runOneShotCommand(
            command, rows, prompter, adapter, [] { return std::time(nullptr); }, jobs);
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
