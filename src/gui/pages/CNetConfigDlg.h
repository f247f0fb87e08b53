#pragma once

#include <optional>

#include "core/plan/site_plan.h"
#include "gui/pages/TabPage.h"

class ConfirmChoice;
class IpAddressEdit;

// Tab "网络配置": consecutive IP addresses and serial numbers for the selected devices, each
// with a preview and an apply step.
class CNetConfigDlg : public TabPage {
    Q_OBJECT
  public:
    CNetConfigDlg(PageHost& host, QWidget* tabControl);

    // The two previews follow the selection; the two apply buttons only come on
    // after a preview (or, for the IP half, an imported plan), so every change of the
    // selection turns them off.
    void EnableCommands(bool any) override;
    // A new search or a tick changed by hand drops an imported plan.
    void selectionReplaced() override;
    bool hasPlan() const { return m_plan.has_value(); }

    // Context-menu commands, run on a selected list of exactly one row.
    void OnMenuSetIp();
    void OnMenuSetSerial();

    IpAddressEdit* ipControl(int id) const;

  private slots:
    void OnPreviewIp();
    void OnApplyIp();
    void OnPreviewSerial();
    void OnApplySerial();
    void OnStartIpChanged();
    // 导入计划…: reads a plan, ticks exactly the devices it names and previews their changes.
    void OnImportPlan();

  private:
    // 应用设置 with a plan imported: the whole plan, the usual way.
    void applyPlanRun();
    // Shows the problems of a plan, each after its line label, in one message.
    void showPlanProblems(const std::vector<tandrel::PlanProblem>& problems);

    std::optional<tandrel::SitePlan> m_plan;  // the imported plan, for the ticked devices
    QString m_planPath;

  private:
    ConfirmChoice* m_confirm = nullptr;  // 完成后重新搜索确认
};
