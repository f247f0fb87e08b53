/*
 * Runs the network-configuration tab. The selected rows first get previews of new IP addresses or
 * serial numbers, which the core writes into their preview column; an apply step then sends those
 * values. An imported site plan replaces the IP preview and makes the IP apply button run the plan
 * instead. Each apply runs in a ModalTask on a RunRows view of the selected rows and hands what
 * was sent to confirmRun, which may search again. It then logs the run through recordWindowRun
 * with each row's changes. m_plan is the shared state: only a successful import sets it, and
 * either preview or a selection change drops it.
 */
#include "gui/pages/CNetConfigDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/confirm/sent_records.h"
#include "core/netconfig/batch_ip.h"
#include "core/netconfig/batch_serial.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/netconfig/network_checks.h"
#include "core/netconfig/run_changes.h"
#include "core/params/param_operations.h"
#include "core/plan/plan_apply.h"
#include "core/plan/plan_changes.h"
#include "core/plan/plan_checker.h"
#include "core/plan/plan_match.h"
#include "core/plan/plan_reader.h"
#include "core/run_rows.h"
#include "core/run_workers.h"
#include "core/text_helpers.h"
#include "gui/bridge/ModalTask.h"
#include "gui/dialogs/CRClickSetIPDlg.h"
#include "gui/dialogs/CRClickSetSN.h"
#include "gui/pages/RunConfirmation.h"
#include "gui/pages/WindowRunRecord.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "gui/widgets/ConfirmChoice.h"
#include "gui/widgets/IpAddressEdit.h"
#include "translations/Translation.h"

namespace {
namespace ids = tandrel::res::net_config_ids;
// Packs four octets with the first one highest: ip(192, 168, 1, 30) is 0xC0A8011E. Each part must
// be below 256.
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}
}  // namespace

CNetConfigDlg::CNetConfigDlg(PageHost& host, QWidget* tabControl)
    : TabPage(tandrel::res::kNetConfigPage, host, tabControl) {
    // IP apply stays off until there is a preview or an imported plan.
    button(ids::kApplyIp)->setEnabled(false);
    checkBox(ids::kSkipUsedIp)->setChecked(true);
    label(ids::kIpError)->clear();
    label(ids::kStartSerialCaption)
        ->setText(Translation::text(tandrel::gui_text::kStartSerialCaption));
    ipControl(ids::kStartIp)->setAddress(ip(192, 168, 1, 30));
    ipControl(ids::kMask)->setAddress(ip(255, 255, 255, 0));
    ipControl(ids::kGateway)->setAddress(ip(192, 168, 1, 1));
    m_confirm = new ConfirmChoice(checkBox(ids::kConfirmBySearch));

    connect(button(ids::kPreviewIp), &QPushButton::clicked, this, &CNetConfigDlg::OnPreviewIp);
    connect(button(ids::kApplyIp), &QPushButton::clicked, this, &CNetConfigDlg::OnApplyIp);
    connect(button(ids::kPreviewSerial), &QPushButton::clicked, this,
            &CNetConfigDlg::OnPreviewSerial);
    connect(button(ids::kApplySerial), &QPushButton::clicked, this, &CNetConfigDlg::OnApplySerial);
    connect(ipControl(ids::kStartIp), &IpAddressEdit::fieldChanged, this,
            &CNetConfigDlg::OnStartIpChanged);
    button(ids::kImportPlan)->setToolTip(Translation::text(tandrel::gui_text::kImportPlanTip));
    connect(button(ids::kImportPlan), &QPushButton::clicked, this, &CNetConfigDlg::OnImportPlan);
}

IpAddressEdit* CNetConfigDlg::ipControl(int id) const {
    return control<IpAddressEdit>(id);
}

void CNetConfigDlg::EnableCommands(bool any) {
    button(ids::kPreviewIp)->setEnabled(any);
    button(ids::kPreviewSerial)->setEnabled(any);
    // IP apply comes back on only with an imported plan, whose previews are still shown; otherwise
    // a new IP preview is needed.
    button(ids::kApplyIp)->setEnabled(any && m_plan.has_value());
    // Serial apply stays off until a fresh serial preview, whatever the selection.
    button(ids::kApplySerial)->setEnabled(false);
}

void CNetConfigDlg::selectionReplaced() {
    // The plan was matched to the rows it ticked; rows chosen any other way make it stale.
    m_plan.reset();
}

void CNetConfigDlg::OnStartIpChanged() {
    // Editing the start address hides the old error until the next preview checks the address
    // again.
    label(ids::kIpError)->clear();
}

void CNetConfigDlg::OnPreviewIp() {
    m_plan.reset();  // the previews are the addresses from now on
    label(ids::kIpError)->clear();
    // Both applies stay off until this preview gets through its checks, so a refused preview can
    // never be applied.
    button(ids::kApplyIp)->setEnabled(false);
    button(ids::kApplySerial)->setEnabled(false);
    tandrel::IpPreviewOptions options{ipControl(ids::kStartIp)->address(),
                                      checkBox(ids::kSkipUsedIp)->isChecked(),
                                      checkBox(ids::kSameIp)->isChecked()};
    // The walk ends with the subnet the devices will be given.
    options.mask = ipControl(ids::kMask)->address();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    // On refusal the previews are cleared, so old addresses don't sit beside the error, and IP
    // apply stays off.
    if (!tandrel::isAcceptableNewIp(options.start)) {
        rows.clearResultColumns(true);
        label(ids::kIpError)->setText(Translation::text(tandrel::kBadIpText));
        return;
    }
    // A /31 or /32 mask, or a start at the subnet's network or broadcast address: say why.
    if (const auto refusal = tandrel::subnetAddressRefusal(options.start, options.mask)) {
        rows.clearResultColumns(true);
        m_host.prompter().message(*refusal);
        return;
    }
    // Probing waits on the network; the window stays painted meanwhile.
    ModalTask::run(m_host.parentWindow(), Translation::text(tandrel::gui_text::kCheckingIp),
                   [&](std::stop_token stop) {
                       tandrel::previewIpAddresses(rows, tandrel::systemAddressProbe(), options,
                                                   stop);
                   });
    // IP apply is enabled once the probing task has returned.
    button(ids::kApplyIp)->setEnabled(true);
}

void CNetConfigDlg::OnApplyIp() {
    // With a plan imported, this button applies the plan instead of the consecutive addresses.
    if (m_plan) {
        applyPlanRun();
        return;
    }
    const tandrel::NetworkSettings settings{ipControl(ids::kMask)->address(),
                                            ipControl(ids::kGateway)->address(),
                                            checkBox(ids::kUseDhcp)->isChecked()};
    // The local adapter's address is read on the UI thread before the run starts.
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    // A mask with holes or an unreachable gateway would take the devices off the network.
    if (const auto refusal = tandrel::ipApplyRefusal(rows, settings)) {
        prompter.message(*refusal);
        return;
    }
    // Read before the task so the worker never touches the checkbox. searched is written by the
    // task and read after it.
    const bool searchAgain = m_confirm->searchAgain();
    bool searched = false;
    ModalTask::run(m_host.parentWindow(), Translation::text(tandrel::gui_text::kSettingIp),
                   [&](std::stop_token stop) {
                       // The run's own view of the rows, which the confirmation reads back.
                       tandrel::RunRows run(rows);
                       // Records what goes out, so confirmRun checks only the rows that were
                       // actually sent.
                       tandrel::SentRecords sender(tandrel::networkRecordSender());
                       tandrel::applyIpAddresses(run, tandrel::systemAddressProbe(), prompter,
                                                 sender, settings, adapter, stop);
                       searched = confirmRun(m_host, run, sender.sentRows(run), searchAgain, stop);
                   });
    // Logs the run as "set-ip", with each row's changes derived from the same settings that were
    // applied.
    recordWindowRun(m_host, "set-ip", [settings](const tandrel::SelectedRow& row) {
        return tandrel::ipRunChanges(row, settings);
    });
    if (searched) m_host.showSearchedAgain();
}

void CNetConfigDlg::OnPreviewSerial() {
    m_plan.reset();  // the previews are the serial numbers from now on
    button(ids::kApplyIp)->setEnabled(false);
    button(ids::kApplySerial)->setEnabled(false);
    // The start serial is passed as typed. previewSerialNumbers judges it, reports problems
    // through the prompter and returns false, which keeps apply off.
    const std::string start = edit(ids::kStartSerial)->text().toStdString();
    if (tandrel::previewSerialNumbers(m_host.selectedRows(), m_host.prompter(), start))
        button(ids::kApplySerial)->setEnabled(true);
}

void CNetConfigDlg::OnApplySerial() {
    // Works like OnApplyIp without the settings check: it sends the previewed serials, confirms
    // them and logs the run as "set-sn".
    const std::string adapter = m_host.GetLocalAdapterIp();
    tandrel::SelectedRows& rows = m_host.selectedRows();
    tandrel::Prompter& prompter = m_host.prompter();
    const bool searchAgain = m_confirm->searchAgain();
    bool searched = false;
    ModalTask::run(m_host.parentWindow(), Translation::text(tandrel::gui_text::kSettingSerial),
                   [&](std::stop_token stop) {
                       tandrel::RunRows run(rows);
                       tandrel::SentRecords sender(tandrel::networkRecordSender());
                       tandrel::applySerialNumbers(run, prompter, sender, adapter, stop);
                       searched = confirmRun(m_host, run, sender.sentRows(run), searchAgain, stop);
                   });
    recordWindowRun(m_host, "set-sn", tandrel::serialRunChanges);
    if (searched) m_host.showSearchedAgain();
}

void CNetConfigDlg::showPlanProblems(const std::vector<tandrel::PlanProblem>& problems) {
    // A heading first, then one line per problem: its line label followed by its text. Both are
    // rendered here, so the message goes out verbatim.
    QString text = Translation::text(tandrel::gui_text::kPlanProblems);
    for (const tandrel::PlanProblem& problem : problems)
        text += QLatin1Char('\n') + Translation::render(tandrel::planLineLabel(problem)) +
                Translation::render(problem.text);
    m_host.prompter().message(tandrel::UiText::verbatim(text.toStdString()));
}

void CNetConfigDlg::OnImportPlan() {
    const QString path = chooseFile(Translation::text(tandrel::gui_text::kImportPlanTitle),
                                    Translation::text(tandrel::gui_text::kPlanFileFilter));
    // A cancelled file dialog changes nothing.
    if (path.isEmpty()) return;
    const tandrel::PlanRead read = tandrel::readPlanFile(path.toStdString());
    if (!read.ok()) {
        showPlanProblems(read.problems);
        return;
    }
    // The plan is checked and matched against every listed device, not only the ticked ones.
    const std::vector<tandrel::FoundDevice> devices = m_host.listedDevices();
    if (const auto problems = tandrel::checkPlan(read.plan, devices); !problems.empty()) {
        showPlanProblems(problems);
        return;
    }
    const tandrel::PlanMatch match = tandrel::matchPlan(read.plan, devices);
    std::vector<std::uint64_t> ticked;
    // deviceOf holds an optional index into devices for each plan line. Lines with no device are
    // skipped here; their count is shown in the status text.
    for (const auto& index : match.deviceOf)
        if (index) ticked.push_back(devices[*index].id);
    // Refused while a run owns the selected list; otherwise it drops an earlier plan with the
    // old selected list.
    if (!m_host.tickOnly(ticked)) return;
    // Stored only after tickOnly has replaced the selection and dropped any earlier plan, so the
    // new plan is kept.
    m_plan = read.plan;
    m_planPath = path;
    tandrel::SelectedRows& rows = m_host.selectedRows();
    // Each step names a row of the new selected list. Its preview shows the planned change for
    // that row's device; rows without a device get no preview.
    for (const tandrel::PlanStep& step : tandrel::planSteps(*m_plan, rows))
        if (const auto device = rows.device(step.row))
            rows.setPreview(step.row, tandrel::planStepPreview(step, *device));
    m_host.showStatusText(Translation::text(tandrel::gui_text::kPlanImported)
                              .arg(rows.rowCount())
                              .arg(match.unmatchedLines.size()));
    // Only IP apply comes on; serial apply is left as it was.
    button(ids::kApplyIp)->setEnabled(rows.rowCount() > 0);
}

void CNetConfigDlg::applyPlanRun() {
    tandrel::SelectedRows& rows = m_host.selectedRows();
    // Steps are computed once, before the run, and reused afterwards to log each row's changes.
    const std::vector<tandrel::PlanStep> steps = tandrel::planSteps(*m_plan, rows);
    const tandrel::PlanApplyTools tools{tandrel::netLibConnector(), tandrel::systemAddressProbe(),
                                        m_host.prompter(),          tandrel::networkRecordSender(),
                                        m_host.GetLocalAdapterIp(), tandrel::kDefaultRunJobs};
    const bool searchAgain = m_confirm->searchAgain();
    bool searched = false;
    ModalTask::run(m_host.parentWindow(), Translation::text(tandrel::gui_text::kApplyingPlan),
                   [&](std::stop_token stop) {
                       tandrel::RunRows run(rows);
                       const tandrel::PlanApplyResult applied =
                           tandrel::applyPlan(run, steps, tools, stop);
                       // The search decides whether what went over UDP arrived.
                       searched = confirmRun(m_host, run, applied.sent, searchAgain, stop);
                   });
    // The run is logged under the plan file's path.
    recordWindowRun(m_host, "plan apply " + m_planPath.toStdString(),
                    [&rows, &steps](const tandrel::SelectedRow& row) {
                        // Finds the logged row's index in the selected list by device id. A row
                        // with no matching step logs an empty change list.
                        const int index = rows.rowOfDevice(row.device.id);
                        for (const tandrel::PlanStep& step : steps)
                            if (step.row == index)
                                return tandrel::planRowChanges(step.planRow, &row.device);
                        return std::vector<tandrel::ValueChange>{};
                    });
    if (searched) m_host.showSearchedAgain();
}

void CNetConfigDlg::OnMenuSetIp() {
    // Acts only with exactly one selected row, and only while that row still has its device
    // record.
    if (selectedRowCount() != 1) return;
    const auto device = m_host.selectedRows().device(0);
    if (!device) return;
    std::uint32_t current = 0;
    // An address that fails to parse leaves current at 0 for the dialog.
    tandrel::TextToIp(device->info.ip(), current);
    CRClickSetIPDlg dialog(m_host, current);
    dialog.exec();
}

void CNetConfigDlg::OnMenuSetSerial() {
    if (selectedRowCount() != 1) return;
    const auto device = m_host.selectedRows().device(0);
    if (!device) return;
    // The dialog starts from the device's current serial.
    CRClickSetSN dialog(m_host, QString::fromStdString(device->info.serial()));
    dialog.exec();
}
