/*
 * Parameter-setting tab page that keeps the JSON file path in edit 1040 across runs: the
 * constructor restores it from QSettings and the destructor writes it back. 导入 and 校验 (1045, 1046)
 * are enabled from two places: EnableCommands uses the caller's selection flag and OnPathChanged
 * uses selectedRowCount(). Both require a non-empty path.
 */
#include "tabs/CParamSettingDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/CTandrelDlg.h"

namespace {
const QString kSection = QStringLiteral("CParamSettingDlg");
const QString kJsonFilePath = QStringLiteral("JsonFilePath");
}  // namespace

CParamSettingDlg::CParamSettingDlg(QWidget* tabControl)
    : TabPage(tandrel::res::kParamSettingPage, tabControl) {
    // The template's "检验" reads "校验" on screen.
    button(1046)->setText(QStringLiteral("校验"));

    connect(comboBox(1139), &QComboBox::currentIndexChanged, this,
            &CParamSettingDlg::OnParameterChanged);
    connect(button(1143), &QPushButton::clicked, this, &CParamSettingDlg::OnSet);
    connect(button(1144), &QPushButton::clicked, this, &CParamSettingDlg::OnQuery);
    connect(button(1044), &QPushButton::clicked, this, &CParamSettingDlg::OnBrowse);
    connect(button(1045), &QPushButton::clicked, this, &CParamSettingDlg::OnImport);
    connect(button(1046), &QPushButton::clicked, this, &CParamSettingDlg::OnVerify);
    connect(edit(1040), &QLineEdit::textChanged, this, &CParamSettingDlg::OnPathChanged);
    // Restoring the path after the connections lets a non-empty stored path emit textChanged and
    // run OnPathChanged, so 1045 and 1046 start in step with the path.
    loadPath();
}

CParamSettingDlg::~CParamSettingDlg() {
    savePath();
}

void CParamSettingDlg::loadPath() {
    QSettings settings;
    settings.beginGroup(kSection);
    // A missing key yields an empty QVariant, so the field starts empty.
    edit(1040)->setText(settings.value(kJsonFilePath).toString());
}

void CParamSettingDlg::savePath() const {
    QSettings settings;
    settings.beginGroup(kSection);
    settings.setValue(kJsonFilePath, edit(1040)->text());
}

void CParamSettingDlg::EnableCommands(bool any) {
    button(1143)->setEnabled(any);
    button(1144)->setEnabled(any);
    // With any true but an empty path, 设置 and 查询 turn on while 导入 and 校验 stay off.
    const bool file = any && !edit(1040)->text().isEmpty();
    button(1045)->setEnabled(file);
    button(1046)->setEnabled(file);
}

void CParamSettingDlg::OnPathChanged() {
    const bool enable = !edit(1040)->text().isEmpty() && selectedRowCount() > 0;
    button(1045)->setEnabled(enable);
    button(1046)->setEnabled(enable);
}

void CParamSettingDlg::OnParameterChanged(int) {}

void CParamSettingDlg::OnSet() {}

void CParamSettingDlg::OnQuery() {}

void CParamSettingDlg::OnBrowse() {}

void CParamSettingDlg::OnImport() {}

void CParamSettingDlg::OnVerify() {}
