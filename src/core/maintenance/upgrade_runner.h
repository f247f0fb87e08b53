#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/maintenance/telnet_precheck.h"
#include "core/row_counts.h"
#include "core/selected_rows.h"
#include "protocol/progress_timing.h"

namespace tandrel {

class ClientHandle;

struct UpgradeCallbacks {
    // File bytes sent to one row's device so far and the file's size; called on that row's
    // worker thread as the file goes out, before the device reports any progress. A second
    // attempt starts again from 0.
    std::function<void(int row, std::uint64_t sent, std::uint64_t total)> bytesSent;
    // Called once the last running worker has finished (runningUpgrades back at 0), on that
    // worker's thread with the upgrade lock held: it must not call back into the runner.
    std::function<void()> allFinished;
};

struct UpgradeOptions {
    std::chrono::milliseconds retryPause{10000};
    // Replaces the retry pause, e.g. in tests; by default the pause is a wait that the
    // runner's destruction cuts short.
    std::function<void(std::chrono::milliseconds)> pause;
    TelnetLimits telnet;
    // Bounds of each transfer's answers and progress phase; tests shorten them.
    ProgressTiming progress;
};

enum class UpgradeStart { Started, Refused };

// A file whose extension is exactly "cfg" goes as a configuration backup, and only when it
// holds at most kMaxConfigBackupBytes: the device check reads no further.
inline constexpr std::uintmax_t kMaxConfigBackupBytes = 20000;
bool sendsAsConfigBackup(const std::string& path);

// The firmware upgrade: one worker thread per row of the working set, all at once, each with
// its own session to its device. Each start takes the rows and their device records once (see
// RunRows): every later step of a device (transfer, retry, restart, status) uses that record,
// and its results and progress reports go to the row that shows the same device then, or
// nowhere when the device is no longer listed. Every cell write and every progress report goes
// through `rows`, which must accept calls from any thread.
class UpgradeRunner {
  public:
    UpgradeRunner(SelectedRows& rows, UpgradeCallbacks callbacks, UpgradeOptions options = {});
    // Stops (below), then joins every worker: closing the window waits for at most a login or
    // one control exchange, not a silent device.
    ~UpgradeRunner();
    UpgradeRunner(const UpgradeRunner&) = delete;
    UpgradeRunner& operator=(const UpgradeRunner&) = delete;

    // The upgrade start for the file at `path` (UTF-8). Refused, with the reason in column 7
    // of every row, when the file is missing, its path does not fit, or a configuration file
    // is larger than the backup check reads.
    UpgradeStart start(const std::string& path);

    // Tells every running transfer to give up (its data connection is shut down), cuts a retry
    // pause short and skips the steps not yet begun; returns at once. A row whose transfer
    // was given up keeps "正在升级……": its device did not finish. A device that took the
    // whole file is still restarted. Safe from any thread.
    void stop();

    // The user's Cancel: devices not yet sending are not started, a transfer still going out
    // is given up and its device is not restarted (both rows read "已取消"); a device that has
    // the whole file and is flashing it finishes and is restarted as usual. Safe from any
    // thread; the next start runs normally again.
    void cancel();

    int runningUpgrades() const;
    // Waits until no worker runs; false when `limit` passed first.
    bool waitUntilIdle(std::chrono::milliseconds limit) const;
    // The rows of every start so far, counted as their workers end: "升级成功" as succeeded, a
    // row without a record or left by a stopping runner as skipped, every other end (and a
    // refused start) as failed.
    RowCounts rowCounts() const;

  private:
    struct Job;
    class Session;
    void runWorker(int row, Job& job);
    RowOutcome serveRow(int row, Job& job);
    static void restartDevice(const FoundDevice& device);
    void pauseBeforeRetry();
    bool stopping() const;
    bool cancelled(const Job& job) const;
    // Marks a session whose device has reported progress (it has the whole file and flashes
    // it): Cancel leaves it to finish.
    void markFlashing(ClientHandle* session);
    RowOutcome reportCancelled(Job& job, int row);
    RowOutcome reportNoConnection(Job& job, int row);
    void workerFinished(RowOutcome outcome);
    static RowOutcome fail(Job& job, int row, const UiText& text);
    static void writeStatus(Job& job, int row, const RowStatus& status);

    SelectedRows& m_rows;
    const UpgradeCallbacks m_callbacks;
    const UpgradeOptions m_options;

    mutable std::mutex m_upgradeLock;
    mutable std::condition_variable m_idle;
    int m_runningUpgrades = 0;
    RowCounts m_rowCounts;
    bool m_stopping = false;
    unsigned m_cancelGeneration = 0;        // bumped by every cancel(); a job keeps its own
    std::vector<ClientHandle*> m_sessions;  // the workers' open sessions, for the destructor
    std::vector<ClientHandle*> m_flashing;  // sessions whose device has the whole file
    std::vector<std::thread> m_workers;     // touched only by start() and the destructor
};

}  // namespace tandrel
