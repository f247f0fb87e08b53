#include "gui/pages/CRemoteUpdateDlg.h"
#include "gui/bridge/UiThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "core/maintenance/config_transfer.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "core/run_rows.h"
#include "gui/bridge/ModalTask.h"
#include "gui/pages/RunConfirmation.h"
#include "gui/pages/WindowRunRecord.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/ConfirmChoice.h"
#include "gui/widgets/RunJobsChoice.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::remote_update_ids;
const QString kSection = QStringLiteral("CRemoteUpdateDlg");
const QString kUpgradePath = QStringLiteral("UpgradePath");
const QString kConfigPath = QStringLiteral("ConfigPath");

// 32 upper-case hexadecimal digits, or an empty text when the file cannot be read or is no
// regular file (a FIFO would otherwise hold the window). A large file takes a while to read,
// so it is read on a worker while the window stays painted.
QString md5Text(QWidget* parent, const QString& path) {
    std::optional<std::string> digest;
    ModalTask::runToEnd(parent, Translation::text(tandrel::gui_text::kComputingDigest),
                        [&] { digest = tandrel::md5OfFile(path.toStdString()); });
    return digest ? QString::fromStdString(*digest) : QString();
}
}  // namespace

CRemoteUpdateDlg::CRemoteUpdateDlg(PageHost& host, QWidget* tabControl)
    : TabPage(tandrel::res::kRemoteUpdatePage, host, tabControl) {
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
    m_confirm = new ConfirmChoice(checkBox(ids::kConfirmBySearch));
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
    m_any = any;
    updateButtons();
}

void CRemoteUpdateDlg::updateButtons() {
    const bool running = upgrading();
    const bool idle = m_any && !running;
    for (int command :
         {ids::kFactoryReset, ids::kIpReset, ids::kFactoryIpReset, ids::kSyncTime, ids::kReboot})
        button(command)->setEnabled(idle);
    // While an upgrade runs, 升级 is its Cancel, until pressed.
    QPushButton* upgrade = button(ids::kUpgrade);
    upgrade->setText(Translation::text(running ? tandrel::gui_text::kCancelUpgrade
                                               : tandrel::gui_text::kUpgradeButton));
    upgrade->setEnabled(running ? !m_cancelRequested
                                : idle && !edit(ids::kUpgradePath)->text().isEmpty());
    const bool config = idle && !edit(ids::kConfigPath)->text().isEmpty();
    button(ids::kImportConfig)->setEnabled(config);
    button(ids::kVerifyConfig)->setEnabled(config);
}

void CRemoteUpdateDlg::OnUpgradePathChanged() {
    updateButtons();
    savePaths();
}

void CRemoteUpdateDlg::OnConfigPathChanged() {
    updateButtons();
    savePaths();
}

bool CRemoteUpdateDlg::upgrading() const {
    return !m_upgradingAddresses.empty();
}

bool CRemoteUpdateDlg::runInProgress() const {
    return upgrading();
}

QString CRemoteUpdateDlg::quitQuestion() const {
    return Translation::text(tandrel::gui_text::kUpgradeQuitQuestion);
}

std::set<std::string> CRemoteUpdateDlg::selectedAddresses() const {
    std::set<std::string> addresses;
    const tandrel::SelectedRows& rows = m_host.selectedRows();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (const auto device = rows.device(row)) addresses.insert(device->info.ip());
    return addresses;
}

void CRemoteUpdateDlg::OnBrowseUpgrade() {
    const QString path = chooseFile(Translation::text(tandrel::gui_text::kChooseUpgradeFile),
                                    Translation::text(tandrel::gui_text::kUpgradeFileFilter));
    if (path.isEmpty()) return;
    // Typing "md5" into the path turns the file choice into a digest display.
    if (edit(ids::kUpgradePath)->text() == QString::fromUtf8(tandrel::gui_text::kDigestRequest)) {
        const QString digest = md5Text(m_host.parentWindow(), path);
        if (!digest.isEmpty()) edit(ids::kUpgradePath)->setText(digest);
        return;
    }
    edit(ids::kUpgradePath)->setText(QDir::toNativeSeparators(path));
}

void CRemoteUpdateDlg::OnMenuUpgrade() {
    if (selectedRowCount() != 1) return;
    const QString path = chooseFile(Translation::text(tandrel::gui_text::kChooseUpgradeFile),
                                    Translation::text(tandrel::gui_text::kUpgradeFileFilter));
    if (path.isEmpty()) return;
    edit(ids::kUpgradePath)->setText(QDir::toNativeSeparators(path));
    OnUpgrade();  // whether 升级 is enabled or not
}

bool CRemoteUpdateDlg::confirmUpgrade(const QString& path) {
    const QFileInfo file(path);
    const QString digest = md5Text(m_host.parentWindow(), path);
    const int hidden = m_host.hiddenSelectedCount();
    std::vector<tandrel::TextArg> args{std::to_string(selectedRowCount()),
                                       file.fileName().toStdString(), std::to_string(file.size()),
                                       digest.toStdString()};
    if (hidden > 0) args.emplace_back(std::to_string(hidden));
    return m_host.prompter().confirm(
        tandrel::UiText(hidden > 0 ? tandrel::gui_text::kUpgradeQuestionHidden
                                   : tandrel::gui_text::kUpgradeQuestion,
                        std::move(args)),
        false);
}

void CRemoteUpdateDlg::OnUpgrade() {
    if (upgrading()) {
        // Cancel: what has not started is not started; what flashes finishes.
        m_cancelRequested = true;
        if (m_upgrade) m_upgrade->cancel();
        updateButtons();
        return;
    }
    // Never a second transfer to an address that is still receiving a file.
    const std::set<std::string> addresses = selectedAddresses();
    for (const std::string& address : addresses) {
        if (m_upgradingAddresses.count(address)) {
            m_host.prompter().message(tandrel::gui_text::kDeviceAlreadyUpgrading);
            return;
        }
    }
    if (!m_upgrade) {
        tandrel::UpgradeCallbacks callbacks;
        // Runs on a worker thread: it only posts to the UI thread.
        callbacks.allFinished = [this] { ui_thread::post(this, [this] { onUpgradesFinished(); }); };
        m_upgrade =
            std::make_unique<tandrel::UpgradeRunner>(m_host.selectedRows(), std::move(callbacks));
    }
    const QString path = edit(ids::kUpgradePath)->text();
    // An empty or unreadable file is refused before the question, as nothing could be sent.
    if (refuseFile(tandrel::upgradeFileRefusal(path.toStdString()))) return;
    if (!confirmUpgrade(path)) return;
    if (m_upgrade->start(path.toStdString()) != tandrel::UpgradeStart::Started) return;
    m_upgradePath = path.toStdString();
    // Noted after the start: a start over no rows has finished already, and its notice is
    // still queued.
    m_upgradingAddresses.insert(addresses.begin(), addresses.end());
    m_cancelRequested = false;
    updateButtons();
    emit runStateChanged();
}

int CRemoteUpdateDlg::runningUpgrades() const {
    return m_upgrade ? m_upgrade->runningUpgrades() : 0;
}

int CRemoteUpdateDlg::runJobs() const {
    return m_jobs->jobs();
}

void CRemoteUpdateDlg::onUpgradesFinished() {
    // A start made after the count reached 0 and before this notice arrived is still running.
    if (m_upgrade && m_upgrade->runningUpgrades() > 0) return;
    m_upgradingAddresses.clear();
    m_cancelRequested = false;
    recordWindowRun(m_host, "upgrade " + m_upgradePath);
    updateButtons();
    emit runStateChanged();
    emit upgradesFinished();
}

void CRemoteUpdateDlg::OnBrowseConfig() {
    const QString path = chooseFile(Translation::text(tandrel::gui_text::kChooseConfigImage),
                                    Translation::text(tandrel::gui_text::kConfigFileFilter));
    if (!path.isEmpty()) edit(ids::kConfigPath)->setText(QDir::toNativeSeparators(path));
}

bool CRemoteUpdateDlg::refuseFile(const std::optional<tandrel::UiText>& refusal) {
    if (refusal) m_host.prompter().message(*refusal);
    return refusal.has_value();
}

void CRemoteUpdateDlg::OnImportConfig() {
    const std::string path = edit(ids::kConfigPath)->text().toStdString();
    // A file that is no configuration image reaches no device: no login, nothing sent.
    if (refuseFile(tandrel::configImageRefusal(path))) return;
    tandrel::SelectedRows& rows = m_host.selectedRows();
    const int jobs = runJobs();
    ModalTask::run(m_host.parentWindow(), Translation::text(tandrel::maintenance_text::kImporting),
                   [&](std::stop_token stop) { tandrel::runConfigImport(rows, path, jobs, stop); });
    recordWindowRun(m_host, "config-import " + path);
}

void CRemoteUpdateDlg::OnVerifyConfig() {
    const std::string path = edit(ids::kConfigPath)->text().toStdString();
    if (refuseFile(tandrel::configImageRefusal(path))) return;
    tandrel::SelectedRows& rows = m_host.selectedRows();
    const int jobs = runJobs();
    ModalTask::run(m_host.parentWindow(),
                   Translation::text(tandrel::maintenance_text::kVerifyOperation),
                   [&](std::stop_token stop) { tandrel::runConfigVerify(rows, path, jobs, stop); });
}

namespace {

// The CLI command that sends the same, naming the run in the run record.
std::string oneShotCommandName(tandrel::OneShotCommand command) {
    switch (command) {
        case tandrel::OneShotCommand::FactoryReset:
            return "factory-reset";
        case tandrel::OneShotCommand::IpReset:
            return "ip-reset";
        case tandrel::OneShotCommand::FactoryAndIpReset:
            return "factory-ip-reset";
        case tandrel::OneShotCommand::TimeSync:
            return "sync-time";
        case tandrel::OneShotCommand::Reboot:
            break;
    }
    return "reboot";
}

}  // namespace

void CRemoteUpdateDlg::runOneShot(tandrel::OneShotCommand command) {
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    // The question comes first, on its own: the busy indicator opens only after a Yes.
    if (!tandrel::confirmOneShotCommand(command, rows, prompter, m_host.hiddenSelectedCount()))
        return;
    const QString text = Translation::text(tandrel::oneShotCommandInfo(command).operationText);
    const int jobs = runJobs();
    const bool searchAgain = m_confirm->searchAgain();
    bool searched = false;
    ModalTask::run(m_host.parentWindow(), text, [&](std::stop_token stop) {
        // The run's own view of the rows, which the confirmation reads back.
        tandrel::RunRows run(rows);
        tandrel::serveOneShotCommand(
            command, run, adapter, stop, [] { return std::time(nullptr); }, jobs);
        // Nothing acknowledges these commands: each device sent one must answer again.
        searched = confirmRun(m_host, run, tandrel::answerRowsOf(run), searchAgain, stop);
    });
    recordWindowRun(m_host, oneShotCommandName(command));
    if (searched) m_host.showSearchedAgain();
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
