#include "core/maintenance/upgrade_runner.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "core/address_lease.h"
#include "core/device_login.h"
#include "core/file_checks.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "core/run_rows.h"
#include "core/status_texts.h"
#include "core/text_helpers.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/text_codec.h"

namespace tandrel {
namespace {

namespace text = maintenance_text;

constexpr std::size_t kConfigReadLimit = kMaxConfigBackupBytes;
constexpr std::size_t kFileModelTextOffset = 5712;
constexpr std::size_t kDeviceModelTextOffset = 416;
constexpr std::size_t kDeviceModelTextWidth = 32;
constexpr const char* kPrecheckPrefix = "959C39_";
constexpr const char* kBackupTag = "backfile.cfg";

std::string textAt(const std::uint8_t* bytes, std::size_t size) {
    const auto* start = reinterpret_cast<const char*>(bytes);
    return std::string(start, ::strnlen(start, size));
}

// Whether a configuration file may be sent to this device: the text at 5712 of the file must
// equal the text the device reports at 416 of its description block. Returns the row's
// failure text, or nullopt to go ahead.
std::optional<UiText> refuseConfigBackup(ClientHandle* session, const std::string& path) {
    auto bytes = readFileStart(path, kConfigReadLimit + 1);
    if (!bytes) return UiText(text::kUpgradeFailed);
    if (bytes->size() > kConfigReadLimit) return UiText(text::kConfigFileTooLarge);
    bytes->resize(kConfigReadLimit, 0);
    std::uint8_t description[kDeviceDescriptionSize] = {};
    // An unanswered read leaves the block zero, so only an empty file text would match.
    NetLib_GetParam(session, param::kDeviceDescription, description, sizeof description);
    const std::string deviceText =
        textAt(description + kDeviceModelTextOffset, kDeviceModelTextWidth);
    const std::string fileText =
        textAt(bytes->data() + kFileModelTextOffset, kConfigReadLimit - kFileModelTextOffset);
    if (fileText != deviceText) return UiText(text::kUpgradeFailed);
    return std::nullopt;
}

// Exactly the complete value counts as success; any other progress value is shown as a code.
RowStatus transferOutcome(int result) {
    if (result == kSendFileComplete) return RowStatus::succeeded(text::kUpgradeSucceeded);
    if (result == kNetLibFailed) return RowStatus::failed(text::kUpgradeFailed);
    return RowStatus::failed(text::upgradeErrorText(result));
}

}  // namespace

bool sendsAsConfigBackup(const std::string& path) {
    // The file name rules work on the GBK name, as the devices' naming does.
    std::string base = utf8ToGbk(path);
    std::string extension;
    SplitFileName(base, extension);
    return extension == "cfg";
}

// What every worker of one start needs to know: the devices and the file. Each start keeps its
// own copy, so neither a later start nor a change of the working set reaches workers still
// running.
struct UpgradeRunner::Job {
    Job(SelectedRows& live, unsigned generation) : rows(live), cancelGeneration(generation) {}
    RunRows rows;
    unsigned cancelGeneration;  // a cancel() after the start bumps the runner's past it
    std::string path;
    bool precheck = false;
    bool configBackup = false;
};

// A worker's session to its device. While open it is on the runner's list, so that the
// runner's destruction can abandon a transfer running on it; closing takes it off the list
// before the logout destroys it.
class UpgradeRunner::Session {
  public:
    explicit Session(UpgradeRunner& runner) : m_runner(runner) {}
    ~Session() { close(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Logs in unless the runner is stopping or the job is cancelled; false when no session is
    // open afterwards.
    bool open(const FoundDevice& device, const Job& job) {
        close();
        if (m_runner.stopping() || m_runner.cancelled(job)) return false;
        ClientHandlePtr handle = loginToDevice(device);
        if (!handle) return false;
        setProgressTiming(*handle, m_runner.m_options.progress);
        {
            std::lock_guard lock(m_runner.m_upgradeLock);
            if (!m_runner.m_stopping && m_runner.m_cancelGeneration == job.cancelGeneration) {
                m_runner.m_sessions.push_back(handle.get());
                m_handle = std::move(handle);
                return true;
            }
        }
        NetLib_Logout(std::move(handle));
        return false;
    }

    void close() {
        if (!m_handle) return;
        {
            std::lock_guard lock(m_runner.m_upgradeLock);
            std::erase(m_runner.m_sessions, m_handle.get());
            std::erase(m_runner.m_flashing, m_handle.get());
        }
        NetLib_Logout(std::move(m_handle));
    }

    ClientHandle* get() const { return m_handle.get(); }

  private:
    UpgradeRunner& m_runner;
    ClientHandlePtr m_handle;
};

UpgradeRunner::UpgradeRunner(SelectedRows& rows, UpgradeCallbacks callbacks, UpgradeOptions options)
    : m_rows(rows), m_callbacks(std::move(callbacks)), m_options(std::move(options)) {}

UpgradeRunner::~UpgradeRunner() {
    stop();
    for (std::thread& worker : m_workers) worker.join();
}

void UpgradeRunner::stop() {
    {
        std::lock_guard lock(m_upgradeLock);
        m_stopping = true;
        // The lock keeps every listed session alive while it is told to give up.
        for (ClientHandle* session : m_sessions) session->abandon();
    }
    m_idle.notify_all();
}

void UpgradeRunner::cancel() {
    {
        std::lock_guard lock(m_upgradeLock);
        ++m_cancelGeneration;
        for (ClientHandle* session : m_sessions)
            if (std::find(m_flashing.begin(), m_flashing.end(), session) == m_flashing.end())
                session->abandon();
    }
    m_idle.notify_all();
}

bool UpgradeRunner::cancelled(const Job& job) const {
    std::lock_guard lock(m_upgradeLock);
    return m_cancelGeneration != job.cancelGeneration;
}

void UpgradeRunner::markFlashing(ClientHandle* session) {
    std::lock_guard lock(m_upgradeLock);
    if (std::find(m_flashing.begin(), m_flashing.end(), session) == m_flashing.end())
        m_flashing.push_back(session);
}

UpgradeStart UpgradeRunner::start(const std::string& path) {
    unsigned generation = 0;
    {
        std::lock_guard lock(m_upgradeLock);
        generation = m_cancelGeneration;
    }
    auto job = std::make_shared<Job>(m_rows, generation);
    RunRows& rows = job->rows;
    const int rowCount = rows.rowCount();
    for (int row = 0; row < rowCount; ++row) rows.setPreview(row, text::kUpgradeOperation);

    // The file name rules work on the GBK name, as the devices' naming does.
    std::string base = utf8ToGbk(path);
    std::string extension;
    SplitFileName(base, extension);
    job->path = path;
    job->precheck = base.rfind(kPrecheckPrefix, 0) == 0;
    job->configBackup = sendsAsConfigBackup(path);

    if (const std::optional<UiText> refusal = upgradeFileRefusal(path)) {
        for (int row = 0; row < rowCount; ++row) rows.setStatus(row, RowStatus::failed(*refusal));
        std::lock_guard lock(m_upgradeLock);
        m_rowCounts.failed += rowCount;
        return UpgradeStart::Refused;
    }

    {
        std::lock_guard lock(m_upgradeLock);
        // Workers of an earlier start have all returned once the count is 0.
        if (m_runningUpgrades == 0) {
            for (std::thread& worker : m_workers) worker.join();
            m_workers.clear();
        }
        // Added, not assigned: a start made while another is still running (the context menu
        // may do that) must not let the earlier workers bring the count below zero.
        m_runningUpgrades += rowCount;
        if (m_runningUpgrades == 0 && m_callbacks.allFinished) m_callbacks.allFinished();
    }
    for (int row = 0; row < rowCount; ++row) {
        rows.setStatus(row, RowStatus::busy(text::kUpgrading));
        try {
            m_workers.emplace_back([this, row, job] { runWorker(row, *job); });
        } catch (const std::system_error&) {
            workerFinished(fail(*job, row, text::kUpgradeFailed));
        }
    }
    return UpgradeStart::Started;
}

int UpgradeRunner::runningUpgrades() const {
    std::lock_guard lock(m_upgradeLock);
    return m_runningUpgrades;
}

bool UpgradeRunner::waitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(m_upgradeLock);
    return m_idle.wait_for(lock, limit, [this] { return m_runningUpgrades == 0; });
}

RowCounts UpgradeRunner::rowCounts() const {
    std::lock_guard lock(m_upgradeLock);
    return m_rowCounts;
}

void UpgradeRunner::runWorker(int row, Job& job) {
    workerFinished(serveRow(row, job));
}

RowOutcome UpgradeRunner::serveRow(int row, Job& job) {
    const std::optional<FoundDevice> found = job.rows.device(row);
    // The row keeps "正在升级……".
    if (!found) return RowOutcome::Skipped;
    const FoundDevice& device = *found;
    // Another row at this address (a record listed twice) waits for this one to end.
    const AddressLease lease(device.info.ip());
    Session session(*this);
    if (!session.open(device, job)) return reportNoConnection(job, row);
    if (job.precheck) {
        if (stopping()) return RowOutcome::Skipped;
        if (cancelled(job)) return reportCancelled(job, row);
        const int code = TelnetPrecheck(device.info.ip(), m_options.telnet, localBindingOf(device));
        if (code != kTelnetUpgradeFlagFound) return fail(job, row, text::upgradeErrorText(code));
    }
    const auto prepare = [&](std::optional<std::string> tag) {
        // The device reports progress once it has the whole file and is flashing it: Cancel
        // leaves it to finish from then on.
        session.get()->setProgressCallback(
            [this, &job, row, handle = session.get()](int percent, const char*) {
                markFlashing(handle);
                job.rows.setProgress(row, percent);
            });
        // The row hears of the transfer once per percent, so a large file does not flood it.
        session.get()->setSentCallback(
            [this, &job, row, shown = -1](std::uint64_t sent, std::uint64_t total) mutable {
                if (m_callbacks.bytesSent) m_callbacks.bytesSent(row, sent, total);
                const int percent =
                    total == 0 ? 100 : static_cast<int>(std::min(sent, total) * 100 / total);
                if (percent == shown) return;
                shown = percent;
                job.rows.setTransferProgress(row, percent);
            });
        session.get()->setFileTag(std::move(tag));
    };

    int result = 0;
    if (job.configBackup) {
        if (const auto refusal = refuseConfigBackup(session.get(), job.path))
            return fail(job, row, *refusal);
        prepare(std::string(kBackupTag));
        result = NetLib_SendFile(session.get(), job.path);
        if (!stopping()) NetLib_CheckStatus(session.get());
    } else {
        prepare(std::nullopt);
        result = NetLib_SendFile(session.get(), job.path);
    }

    if (result == kSendFileRetryLater) {
        // The device asked for the file again: one more attempt over a new session, sent as
        // plain firmware.
        session.close();
        pauseBeforeRetry();
        if (!session.open(device, job)) return reportNoConnection(job, row);
        prepare(std::nullopt);
        result = NetLib_SendFile(session.get(), job.path);
    }
    // A transfer given up by stop() did not fail on the device's side: the row keeps
    // "正在升级……".
    if (result != kSendFileComplete && stopping()) return RowOutcome::Skipped;
    // A transfer the user cancelled: the device has no new firmware and is not restarted.
    if (result != kSendFileComplete && cancelled(job)) return reportCancelled(job, row);
    writeStatus(job, row, transferOutcome(result));
    if (result != kSendFileComplete) return RowOutcome::Failed;
    // A device that took the whole file is restarted even while the runner stops, and even
    // when it is no longer listed: the restart is one short exchange and completes the upgrade.
    // Its session opens while the transfer's is still logged in; the worker's last step logs
    // that one out.
    restartDevice(device);
    return RowOutcome::Succeeded;
}

void UpgradeRunner::restartDevice(const FoundDevice& device) {
    ClientHandlePtr session = loginToDevice(device);
    if (!session) return;
    NetLib_Restart(session.get());
    NetLib_Logout(std::move(session));
}

void UpgradeRunner::pauseBeforeRetry() {
    if (m_options.pause) return m_options.pause(m_options.retryPause);
    std::unique_lock lock(m_upgradeLock);
    const unsigned generation = m_cancelGeneration;
    m_idle.wait_for(lock, m_options.retryPause,
                    [this, generation] { return m_stopping || m_cancelGeneration != generation; });
}

bool UpgradeRunner::stopping() const {
    std::lock_guard lock(m_upgradeLock);
    return m_stopping;
}

// A session refused because the runner stops is no connection failure; the row is left as is.
RowOutcome UpgradeRunner::reportNoConnection(Job& job, int row) {
    if (stopping()) return RowOutcome::Skipped;
    if (cancelled(job)) return reportCancelled(job, row);
    return fail(job, row, kStatusCannotConnect);
}

void UpgradeRunner::workerFinished(RowOutcome outcome) {
    std::lock_guard lock(m_upgradeLock);
    m_rowCounts.add(outcome);
    if (--m_runningUpgrades == 0) {
        if (m_callbacks.allFinished) m_callbacks.allFinished();
        m_idle.notify_all();
    }
}

RowOutcome UpgradeRunner::reportCancelled(Job& job, int row) {
    writeStatus(job, row, RowStatus::cancelled(text::kUpgradeCancelled));
    return RowOutcome::Skipped;
}

RowOutcome UpgradeRunner::fail(Job& job, int row, const UiText& text) {
    writeStatus(job, row, RowStatus::failed(text));
    return RowOutcome::Failed;
}

void UpgradeRunner::writeStatus(Job& job, int row, const RowStatus& status) {
    job.rows.setStatus(row, status);
}

}  // namespace tandrel
