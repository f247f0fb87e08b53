/*
 * Device maintenance page whose buttons, for upgrade, configuration import and verification, and
 * the one-shot device commands, are wired by resource id to the page's handlers. The two path
 * edits are restored from one settings group on construction and saved back on destruction, so the
 * last paths survive a restart. Each button's enabled state depends on two inputs: whether any
 * rows are selected, and whether the relevant path edit has text. EnableCommands reacts to the
 * first input, and the textChanged handlers react to the second.
 */
#include "maintenance/CRemoteUpdateDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/CTandrelDlg.h"

namespace {
const QString kSection = QStringLiteral("CRemoteUpdateDlg");
const QString kUpgradePath = QStringLiteral("UpgradePath");
const QString kConfigPath = QStringLiteral("ConfigPath");
}  // namespace

CRemoteUpdateDlg::CRemoteUpdateDlg(QWidget* tabControl)
    : TabPage(tandrel::res::kRemoteUpdatePage, tabControl) {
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
    // Loaded after the textChanged connections, so restoring a non-empty path runs the path
    // handlers and sets the upgrade and configuration buttons for the current selection.
    loadPaths();
}

CRemoteUpdateDlg::~CRemoteUpdateDlg() {
    // The paths are saved only here, so whatever the edits hold when the page is destroyed is what
    // the next session restores.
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
    // Upgrade also needs an upgrade path; with no selection it stays disabled whatever the path
    // holds.
    button(1043)->setEnabled(any && !edit(1038)->text().isEmpty());
    // Import and verify share one condition: a selection and a non-empty configuration path.
    const bool config = any && !edit(1040)->text().isEmpty();
    button(1045)->setEnabled(config);
    button(1056)->setEnabled(config);
}

void CRemoteUpdateDlg::OnUpgradePathChanged() {
    // Applies the same rule as EnableCommands but reads the selection count itself, because it
    // runs on typing rather than on a selection change.
    button(1043)->setEnabled(!edit(1038)->text().isEmpty() && selectedRowCount() > 0);
}

void CRemoteUpdateDlg::OnConfigPathChanged() {
    const bool enable = !edit(1040)->text().isEmpty() && selectedRowCount() > 0;
    button(1045)->setEnabled(enable);
    button(1056)->setEnabled(enable);
}

void CRemoteUpdateDlg::OnBrowseUpgrade() {}

void CRemoteUpdateDlg::OnUpgrade() {}

void CRemoteUpdateDlg::OnBrowseConfig() {}

void CRemoteUpdateDlg::OnImportConfig() {}

void CRemoteUpdateDlg::OnVerifyConfig() {}

void CRemoteUpdateDlg::OnFactoryReset() {}

void CRemoteUpdateDlg::OnIpReset() {}

void CRemoteUpdateDlg::OnFactoryIpReset() {}

void CRemoteUpdateDlg::OnSyncTime() {}

void CRemoteUpdateDlg::OnReboot() {}

void CRemoteUpdateDlg::OnMenuUpgrade() {}
