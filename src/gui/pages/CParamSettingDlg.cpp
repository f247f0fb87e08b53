#include "gui/pages/CParamSettingDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>

#include "core/params/default_params_run.h"
#include "core/params/param_run.h"
#include "core/params/param_run_queue.h"
#include "core/params/param_table.h"
#include "gui/app/CTandrelDlg.h"
#include "gui/bridge/ModalTask.h"
#include "gui/widgets/RunJobsChoice.h"

namespace {
const QString kSection = QStringLiteral("CParamSettingDlg");
const QString kJsonFilePath = QStringLiteral("JsonFilePath");

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

CParamSettingDlg::CParamSettingDlg(QWidget* tabControl)
    : TabPage(tandrel::res::kParamSettingPage, tabControl),
      m_runs(std::make_unique<tandrel::ParamRunQueue>()) {
    // The template's "检验" reads "校验" on screen.
    button(1046)->setText(QStringLiteral("校验"));

    {
        const QSignalBlocker quiet(comboBox(1139));
        comboBox(1139)->clear();
        for (const tandrel::ParamEntry& entry : tandrel::ParamTable())
            comboBox(1139)->addItem(toQString(entry.name));
    }
    connect(comboBox(1140), &QComboBox::currentIndexChanged, this,
            [choice = m_valueChoice](int index) { choice->store(index); });
    SelectParameter(0);
    m_jobs = new RunJobsChoice(comboBox(1151));

    connect(comboBox(1139), &QComboBox::currentIndexChanged, this,
            &CParamSettingDlg::OnParameterChanged);
    connect(button(1143), &QPushButton::clicked, this, &CParamSettingDlg::OnSet);
    connect(button(1144), &QPushButton::clicked, this, &CParamSettingDlg::OnQuery);
    connect(button(1044), &QPushButton::clicked, this, &CParamSettingDlg::OnBrowse);
    connect(button(1045), &QPushButton::clicked, this, &CParamSettingDlg::OnImport);
    connect(button(1046), &QPushButton::clicked, this, &CParamSettingDlg::OnVerify);
    connect(edit(1040), &QLineEdit::textChanged, this, &CParamSettingDlg::OnPathChanged);
    loadPath();
}

CParamSettingDlg::~CParamSettingDlg() {
    m_runs.reset();
    savePath();
}

void CParamSettingDlg::loadPath() {
    QSettings settings;
    settings.beginGroup(kSection);
    edit(1040)->setText(settings.value(kJsonFilePath).toString());
}

void CParamSettingDlg::savePath() const {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kJsonFilePath, edit(1040)->text());
}

std::string CParamSettingDlg::pathForFiles() const {
    return QFile::encodeName(edit(1040)->text()).toStdString();
}

void CParamSettingDlg::EnableCommands(bool any) {
    button(1143)->setEnabled(any);
    button(1144)->setEnabled(any);
    const bool file = any && !edit(1040)->text().isEmpty();
    button(1045)->setEnabled(file);
    button(1046)->setEnabled(file);
}

void CParamSettingDlg::OnPathChanged() {
    const bool enable = !edit(1040)->text().isEmpty() && selectedRowCount() > 0;
    button(1045)->setEnabled(enable);
    button(1046)->setEnabled(enable);
}

void CParamSettingDlg::SelectParameter(int k) {
    const auto& table = tandrel::ParamTable();
    if (k < 0 || static_cast<std::size_t>(k) >= table.size()) return;
    {
        const QSignalBlocker quiet(comboBox(1139));
        comboBox(1139)->setCurrentIndex(k);
    }
    QComboBox* values = comboBox(1140);
    values->clear();
    for (const std::string_view text : table[static_cast<std::size_t>(k)].values)
        values->addItem(toQString(text));
    values->setCurrentIndex(0);
    values->setEditable(false);
    m_shownParameter = k;
}

void CParamSettingDlg::OnParameterChanged(int index) {
    if (index != m_shownParameter) SelectParameter(index);
}

bool CParamSettingDlg::runsIdle() const {
    return m_runs->idle();
}

int CParamSettingDlg::runJobs() const {
    return m_jobs->jobs();
}

void CParamSettingDlg::OnSet() {
    if (!m_main) return;
    const int entry = comboBox(1139)->currentIndex();
    tandrel::SelectedRows* rows = &m_main->selectedRows();
    m_runs->post([rows, entry, choice = m_valueChoice, jobs = runJobs()](std::stop_token stop) {
        tandrel::runParamSet(
            *rows, entry, [choice] { return choice->load(); }, tandrel::netLibConnector(), stop,
            jobs);
    });
}

void CParamSettingDlg::OnQuery() {
    if (!m_main) return;
    const int entry = comboBox(1139)->currentIndex();
    tandrel::SelectedRows* rows = &m_main->selectedRows();
    m_runs->post([rows, entry, jobs = runJobs()](std::stop_token stop) {
        tandrel::runParamQuery(*rows, entry, tandrel::netLibConnector(), stop, jobs);
    });
}

void CParamSettingDlg::OnBrowse() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择配置文件"), {},
                                                      QStringLiteral("Data Files (*.json)"));
    if (!path.isEmpty()) edit(1040)->setText(QDir::toNativeSeparators(path));
}

void CParamSettingDlg::OnImport() {
    if (!m_main) return;
    const std::string path = pathForFiles();
    tandrel::SelectedRows& rows = m_main->selectedRows();
    tandrel::Prompter& prompter = m_main->prompter();
    ModalTask::run(window(), QStringLiteral("默认参数导入……"),
                   [&] { tandrel::importDefaults(rows, path, prompter); });
}

void CParamSettingDlg::OnVerify() {
    if (!m_main) return;
    const std::string path = pathForFiles();
    tandrel::SelectedRows& rows = m_main->selectedRows();
    tandrel::Prompter& prompter = m_main->prompter();
    ModalTask::run(window(), QStringLiteral("校验默认参数……"),
                   [&] { tandrel::verifyDefaults(rows, path, prompter); });
}
