#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "core/file_checks.h"
#include "core/params/param_run_queue.h"
#include "gui/pages/TabPage.h"

class RunJobsChoice;

// Tab "参数设置": set or query one device parameter on every selected device, and import or
// verify a file of default parameters.
//
// Set and query runs go to one worker that runs them in click order: a second click while a
// run works waits for it, so a query clicked after a set reads what the set wrote and no device
// is asked by two runs at once. The worker never touches a widget: the value combo's choice is
// published by the UI thread whenever it changes, and the worker reads it per device. A run
// serves up to as many devices at once as the "同时处理" combo says.
class CParamSettingDlg : public TabPage {
    Q_OBJECT
  public:
    CParamSettingDlg(PageHost& host, QWidget* tabControl);
    // Stops a run before its next device and waits for it, then stores the path.
    ~CParamSettingDlg() override;

    // 设置 / 查询 follow the selection; 导入 / 校验 also need a path.
    void EnableCommands(bool any) override;

    // Shows parameter k in the name combo and its values in the value combo, the first chosen.
    void SelectParameter(int k);
    int shownParameter() const { return m_shownParameter; }
    // True when no set or query run works or waits.
    bool runsIdle() const;
    // A set or query run works or waits, as the UI thread has last been told.
    bool runInProgress() const override;
    // Devices a set or query run serves at once.
    int runJobs() const;

  private slots:
    void OnParameterChanged(int index);
    void OnSet();
    void OnQuery();
    void OnBrowse();
    void OnImport();
    void OnVerify();
    void OnPathChanged();

  private:
    void loadPath();
    void savePath() const;
    std::string pathForFiles() const;
    // The shared check of the default-parameter file; true (after a message box with the
    // reason) when it is refused.
    bool refuseDefaultsFile(const std::string& path, tandrel::DefaultsUse use);
    // Runs the job after the runs before it; once done, the run is added to the run record as
    // `recordedAs` (nothing for an empty text: a query sends no change).
    void postRun(tandrel::ParamRunQueue::Job job, std::string recordedAs = {});

    int m_shownParameter = 0;
    int m_pendingRuns = 0;  // posted runs whose end the UI thread has not seen yet
    // The value combo's current index as the UI thread last saw it; -1 for none.
    std::shared_ptr<std::atomic<int>> m_valueChoice = std::make_shared<std::atomic<int>>(-1);
    RunJobsChoice* m_jobs = nullptr;
    std::unique_ptr<tandrel::ParamRunQueue> m_runs;
};
