/*
 * Runs the parameter-settings tab. A parameter and one of its values are picked from the core's
 * parameter table and then set or queried on the selected rows as background runs through a
 * ParamRunQueue. A defaults JSON file named in the path field can be imported or verified in a
 * modal task. The chosen value index lives in m_valueChoice: the value combo writes it and the set
 * run reads it through load(). m_pendingRuns counts posted runs until their completion reaches the
 * UI thread, and runStateChanged reports each change. The path is kept in QSettings; it is loaded
 * at start and saved on every edit and at destruction.
 */
#include "gui/pages/CParamSettingDlg.h"
#include "gui/bridge/UiThread.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>

#include "core/params/default_params_run.h"
#include "core/params/param_run.h"
#include "core/params/param_run_queue.h"
#include "core/params/param_table.h"
#include "gui/bridge/ModalTask.h"
#include "gui/pages/WindowRunRecord.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/RunJobsChoice.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::param_setting_ids;
// The QSettings group and key that hold the defaults-file path.
const QString kSection = QStringLiteral("CParamSettingDlg");
const QString kJsonFilePath = QStringLiteral("JsonFilePath");

// A parameter's name or value from the table, as shown in the chosen language.
QString shownText(std::string_view text) {
    return Translation::text(tandrel::kTextContext, std::string(text));
}
}  // namespace

CParamSettingDlg::CParamSettingDlg(PageHost& host, QWidget* tabControl)
    : TabPage(tandrel::res::kParamSettingPage, host, tabControl),
      m_runs(std::make_unique<tandrel::ParamRunQueue>()) {
    button(ids::kVerify)->setText(Translation::text(tandrel::gui_text::kVerifyButton));

    {
        // Fills the name list without emitting currentIndexChanged.
        const QSignalBlocker quiet(comboBox(ids::kParamName));
        comboBox(ids::kParamName)->clear();
        for (const tandrel::ParamEntry& entry : tandrel::ParamTable())
            comboBox(ids::kParamName)->addItem(shownText(entry.name));
    }
    // Connected before SelectParameter(0), so the value index that call sets is stored as well.
    connect(comboBox(ids::kParamValue), &QComboBox::currentIndexChanged, this,
            [choice = m_valueChoice](int index) { choice->store(index); });
    SelectParameter(0);
    m_jobs = new RunJobsChoice(comboBox(ids::kJobs));

    connect(comboBox(ids::kParamName), &QComboBox::currentIndexChanged, this,
            &CParamSettingDlg::OnParameterChanged);
    connect(button(ids::kSet), &QPushButton::clicked, this, &CParamSettingDlg::OnSet);
    connect(button(ids::kQuery), &QPushButton::clicked, this, &CParamSettingDlg::OnQuery);
    connect(button(ids::kBrowse), &QPushButton::clicked, this, &CParamSettingDlg::OnBrowse);
    connect(button(ids::kImport), &QPushButton::clicked, this, &CParamSettingDlg::OnImport);
    connect(button(ids::kVerify), &QPushButton::clicked, this, &CParamSettingDlg::OnVerify);
    connect(edit(ids::kPath), &QLineEdit::textChanged, this, &CParamSettingDlg::OnPathChanged);
    // Runs after the textChanged connection, so OnPathChanged sets the import and verify buttons
    // for the stored path.
    loadPath();
}

CParamSettingDlg::~CParamSettingDlg() {
    // Destroys the run queue first, before the path is saved and before the page's other parts go.
    m_runs.reset();
    savePath();
}

void CParamSettingDlg::loadPath() {
    QSettings settings;
    settings.beginGroup(kSection);
    edit(ids::kPath)->setText(settings.value(kJsonFilePath).toString());
}

void CParamSettingDlg::savePath() const {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kJsonFilePath, edit(ids::kPath)->text());
}

std::string CParamSettingDlg::pathForFiles() const {
    // Converted with the file-system encoding, so a non-ASCII path still names the file once it is
    // a std::string.
    return QFile::encodeName(edit(ids::kPath)->text()).toStdString();
}

void CParamSettingDlg::EnableCommands(bool any) {
    button(ids::kSet)->setEnabled(any);
    button(ids::kQuery)->setEnabled(any);
    // Import and verify also need a path.
    const bool file = any && !edit(ids::kPath)->text().isEmpty();
    button(ids::kImport)->setEnabled(file);
    button(ids::kVerify)->setEnabled(file);
}

void CParamSettingDlg::OnPathChanged() {
    const bool enable = !edit(ids::kPath)->text().isEmpty() && selectedRowCount() > 0;
    button(ids::kImport)->setEnabled(enable);
    button(ids::kVerify)->setEnabled(enable);
    // Every edit is saved at once, not only when the page closes.
    savePath();
}

void CParamSettingDlg::SelectParameter(int k) {
    const auto& table = tandrel::ParamTable();
    // An out-of-range index, such as -1 from a cleared combo, changes nothing.
    if (k < 0 || static_cast<std::size_t>(k) >= table.size()) return;
    {
        // Blocked so that setting the index doesn't re-enter OnParameterChanged.
        const QSignalBlocker quiet(comboBox(ids::kParamName));
        comboBox(ids::kParamName)->setCurrentIndex(k);
    }
    QComboBox* values = comboBox(ids::kParamValue);
    values->clear();
    for (const std::string_view text : table[static_cast<std::size_t>(k)].values)
        values->addItem(shownText(text));
    // The first value is chosen, and the connection stores it as the value choice.
    values->setCurrentIndex(0);
    values->setEditable(false);
    // Remembered so that OnParameterChanged rebuilds the values only for a different parameter.
    m_shownParameter = k;
}

void CParamSettingDlg::OnParameterChanged(int index) {
    if (index != m_shownParameter) SelectParameter(index);
}

bool CParamSettingDlg::runsIdle() const {
    return m_runs->idle();
}

bool CParamSettingDlg::runInProgress() const {
    // Counts a run from posting until its completion handler has run on the UI thread; this is
    // separate from the queue's own idle state.
    return m_pendingRuns > 0;
}

namespace {

// The CLI command that sets the same, naming the run in the run record.
std::string paramSetCommand(int entry, int value) {
    const auto& table = tandrel::ParamTable();
    // With entry key K and value V the result is "param-set K V". A bad entry gives just
    // "param-set", and a bad value gives the key alone.
    if (entry < 0 || static_cast<std::size_t>(entry) >= table.size()) return "param-set";
    const tandrel::ParamEntry& chosen = table[static_cast<std::size_t>(entry)];
    std::string command = "param-set " + std::string(chosen.key);
    if (value >= 0 && static_cast<std::size_t>(value) < chosen.values.size())
        command += " " + std::string(chosen.values[static_cast<std::size_t>(value)]);
    return command;
}

}  // namespace

void CParamSettingDlg::postRun(tandrel::ParamRunQueue::Job job, std::string recordedAs) {
    // Counted and announced before posting, so the run shows as pending at once.
    ++m_pendingRuns;
    emit runStateChanged();
    m_runs->post([this, job = std::move(job), recordedAs](std::stop_token stop) {
        job(stop);
        // Dropped when the page is gone; it joins this worker before that.
        ui_thread::post(this, [this, recordedAs] {
            if (!recordedAs.empty()) recordWindowRun(m_host, recordedAs);
            --m_pendingRuns;
            emit runStateChanged();
        });
    });
}

int CParamSettingDlg::runJobs() const {
    // Read at click time on the UI thread and passed into the job.
    return m_jobs->jobs();
}

void CParamSettingDlg::OnSet() {
    const int entry = comboBox(ids::kParamName)->currentIndex();
    // The worker uses this pointer to the host's selected rows.
    tandrel::SelectedRows* rows = &m_host.selectedRows();
    postRun(
        [rows, entry, choice = m_valueChoice, jobs = runJobs()](std::stop_token stop) {
            // The run reads the value through load() when it needs it, while the log name uses the
            // value as it was at click time.
            tandrel::runParamSet(
                *rows, entry, [choice] { return choice->load(); }, tandrel::netLibConnector(), stop,
                jobs);
        },
        paramSetCommand(entry, m_valueChoice->load()));
}

void CParamSettingDlg::OnQuery() {
    const int entry = comboBox(ids::kParamName)->currentIndex();
    tandrel::SelectedRows* rows = &m_host.selectedRows();
    postRun([rows, entry, jobs = runJobs()](std::stop_token stop) {
        tandrel::runParamQuery(*rows, entry, tandrel::netLibConnector(), stop, jobs);
    });
}

void CParamSettingDlg::OnBrowse() {
    const QString path = chooseFile(Translation::text(tandrel::gui_text::kChooseDefaultsFile),
                                    Translation::text(tandrel::gui_text::kDefaultsFileFilter));
    // Shown with the platform's separators. setText triggers OnPathChanged, which saves the path.
    if (!path.isEmpty()) edit(ids::kPath)->setText(QDir::toNativeSeparators(path));
}

bool CParamSettingDlg::refuseDefaultsFile(const std::string& path, tandrel::DefaultsUse use) {
    const std::optional<tandrel::UiText> refusal = tandrel::defaultsFileRefusal(path, use);
    // Returns true when the file is refused, after showing why.
    if (refusal) m_host.prompter().message(*refusal);
    return refusal.has_value();
}

void CParamSettingDlg::OnImport() {
    const std::string path = pathForFiles();
    // A file that is no JSON never leaves the window.
    if (refuseDefaultsFile(path, tandrel::DefaultsUse::Import)) return;
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    // Blocks in a modal task; afterwards the run is logged with the file's path.
    ModalTask::run(
        m_host.parentWindow(), Translation::text(tandrel::gui_text::kImportingDefaults),
        [&](std::stop_token stop) { tandrel::importDefaults(rows, path, prompter, stop); });
    recordWindowRun(m_host, "defaults-import " + path);
}

void CParamSettingDlg::OnVerify() {
    const std::string path = pathForFiles();
    // Unlike import, verification is not logged in the run record.
    if (refuseDefaultsFile(path, tandrel::DefaultsUse::Verify)) return;
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    ModalTask::run(
        m_host.parentWindow(), Translation::text(tandrel::gui_text::kVerifyingDefaults),
        [&](std::stop_token stop) { tandrel::verifyDefaults(rows, path, prompter, stop); });
}
