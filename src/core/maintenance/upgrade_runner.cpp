#include "core/maintenance/upgrade_runner.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/device_login.h"
#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/page_files.h"
#include "core/text_helpers.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"
#include "protocol/text_codec.h"

namespace tandrel {
namespace {

namespace text = maintenance_text;

constexpr std::size_t kConfigReadLimit = 20000;  // the backup check reads at most this much
constexpr std::size_t kFileModelTextOffset = 5712;
constexpr std::size_t kDeviceModelTextOffset = 416;
constexpr std::size_t kDeviceModelTextWidth = 32;
constexpr const char* kPrecheckPrefix = "959C39_";
constexpr const char* kBackupTag = "backfile.cfg";
constexpr int kTransferDone = 100;
constexpr int kTransferAgain = 2;

std::string textAt(const std::uint8_t* bytes, std::size_t size) {
    const auto* start = reinterpret_cast<const char*>(bytes);
    return std::string(start, ::strnlen(start, size));
}

std::optional<std::uintmax_t> fileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

// Whether a configuration file may be sent to this device: the text at 5712 of the file must
// equal the text the device reports at 416 of its description block. Returns the row's
// failure text, or nullopt to go ahead.
std::optional<std::string> refuseConfigBackup(ClientHandle* session, const std::string& path) {
    auto bytes = readFileStart(path, kConfigReadLimit + 1);
    if (!bytes) return std::string(text::kUpgradeFailed);
    if (bytes->size() > kConfigReadLimit) return std::string(text::kConfigFileTooLarge);
    bytes->resize(kConfigReadLimit, 0);
    std::uint8_t description[kDeviceDescriptionSize] = {};
    // An unanswered read leaves the block zero, so only an empty file text would match.
    NetLib_GetParam(session, param::kDeviceDescription, description, sizeof description);
    const std::string deviceText =
        textAt(description + kDeviceModelTextOffset, kDeviceModelTextWidth);
    const std::string fileText =
        textAt(bytes->data() + kFileModelTextOffset, kConfigReadLimit - kFileModelTextOffset);
    if (fileText != deviceText) return std::string(text::kUpgradeFailed);
    return std::nullopt;
}

std::string transferOutcome(int result) {
    if (result == kTransferDone) return text::kUpgradeSucceeded;
    if (result == -1) return text::kUpgradeFailed;
    return text::upgradeErrorText(result);
}

}  // namespace

// What every worker of one start needs to know about the file; each start keeps its own copy,
// so a later start cannot change the file of workers still running.
struct UpgradeRunner::Job {
    std::string path;
    bool precheck = false;
    bool configBackup = false;
};

// A worker's session to its device. While open it is on the runner's list, so that the
// runner's destruction can abandon a transfer running on it; closing takes it off the list
// before the logout destroys it.
class UpgradeRunner::Session {
  public:
    explicit Session(UpgradeRunner& runner) : runner_(runner) {}
    ~Session() { close(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Logs in unless the runner is stopping; false when no session is open afterwards.
    bool open(const DeviceInfo& device) {
        close();
        if (runner_.stopping()) return false;
        ClientHandlePtr handle = loginToDevice(device);
        if (!handle) return false;
        {
            std::lock_guard lock(runner_.upgradeLock_);
            if (!runner_.stopping_) {
                runner_.sessions_.push_back(handle.get());
                handle_ = std::move(handle);
                return true;
            }
        }
        NetLib_Logout(std::move(handle));
        return false;
    }

    void close() {
        if (!handle_) return;
        {
            std::lock_guard lock(runner_.upgradeLock_);
            std::erase(runner_.sessions_, handle_.get());
        }
        NetLib_Logout(std::move(handle_));
    }

    ClientHandle* get() const { return handle_.get(); }

  private:
    UpgradeRunner& runner_;
    ClientHandlePtr handle_;
};

UpgradeRunner::UpgradeRunner(SelectedRows& rows, UpgradeCallbacks callbacks, UpgradeOptions options)
    : rows_(rows), callbacks_(std::move(callbacks)), options_(std::move(options)) {}

UpgradeRunner::~UpgradeRunner() {
    {
        std::lock_guard lock(upgradeLock_);
        stopping_ = true;
        // The lock keeps every listed session alive while it is told to give up.
        for (ClientHandle* session : sessions_) session->abandon();
    }
    idle_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

UpgradeStart UpgradeRunner::start(const std::string& path) {
    const int rowCount = rows_.rowCount();
    for (int row = 0; row < rowCount; ++row)
        rows_.setCellText(row, kColumnPreview, text::kUpgradeOperation);

    // The file name rules work on the GBK name, as the devices' naming does.
    std::string base = utf8ToGbk(path);
    std::string extension;
    SplitFileName(base, extension);
    auto job = std::make_shared<Job>();
    job->path = path;
    job->precheck = base.rfind(kPrecheckPrefix, 0) == 0;
    job->configBackup = extension == "cfg";

    std::optional<std::string> refusal = pagePathRefusal(path);
    if (!refusal && !pageFileExists(path)) refusal = text::kCannotOpenFile;
    if (!refusal && job->configBackup && fileSize(path).value_or(0) > kConfigReadLimit)
        refusal = text::kConfigFileTooLarge;
    if (refusal) {
        for (int row = 0; row < rowCount; ++row) rows_.setCellText(row, kColumnStatus, *refusal);
        return UpgradeStart::Refused;
    }

    {
        std::lock_guard lock(upgradeLock_);
        // Workers of an earlier start have all returned once the count is 0.
        if (runningUpgrades_ == 0) {
            for (std::thread& worker : workers_) worker.join();
            workers_.clear();
        }
        // Added, not assigned: a start made while another is still running (the context menu
        // may do that) must not let the earlier workers bring the count below zero.
        runningUpgrades_ += rowCount;
        if (runningUpgrades_ == 0 && callbacks_.allFinished) callbacks_.allFinished();
    }
    for (int row = 0; row < rowCount; ++row) {
        rows_.setCellText(row, kColumnStatus, text::kUpgrading);
        try {
            workers_.emplace_back([this, row, job] { runWorker(row, *job); });
        } catch (const std::system_error&) {
            writeStatus(row, text::kUpgradeFailed);
            workerFinished();
        }
    }
    return UpgradeStart::Started;
}

int UpgradeRunner::runningUpgrades() const {
    std::lock_guard lock(upgradeLock_);
    return runningUpgrades_;
}

bool UpgradeRunner::waitUntilIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(upgradeLock_);
    return idle_.wait_for(lock, limit, [this] { return runningUpgrades_ == 0; });
}

void UpgradeRunner::runWorker(int row, const Job& job) {
    serveRow(row, job);
    workerFinished();
}

void UpgradeRunner::serveRow(int row, const Job& job) {
    DeviceInfo device;
    if (!rows_.findSelectedDevice(row, device)) return;  // the row keeps "正在升级……"
    Session session(*this);
    if (!session.open(device)) return reportNoConnection(row);
    if (job.precheck) {
        if (stopping()) return;
        const int code = TelnetPrecheck(device.ip(), options_.telnet);
        if (code != kTelnetUpgradeFlagFound) return writeStatus(row, text::upgradeErrorText(code));
    }
    const auto prepare = [&](std::optional<std::string> tag) {
        session.get()->setProgressCallback([this, row](int percent, const char*) {
            if (callbacks_.progress) callbacks_.progress(row, percent);
        });
        session.get()->setFileTag(std::move(tag));
    };

    int result = 0;
    if (job.configBackup) {
        if (const auto refusal = refuseConfigBackup(session.get(), job.path))
            return writeStatus(row, *refusal);
        prepare(std::string(kBackupTag));
        result = NetLib_SendFile(session.get(), job.path);
        if (!stopping()) NetLib_CheckStatus(session.get());
    } else {
        prepare(std::nullopt);
        result = NetLib_SendFile(session.get(), job.path);
    }

    if (result == kTransferAgain) {
        // The device asked for the file again: one more attempt over a new session, sent as
        // plain firmware.
        session.close();
        pauseBeforeRetry();
        if (!session.open(device)) return reportNoConnection(row);
        prepare(std::nullopt);
        result = NetLib_SendFile(session.get(), job.path);
    }
    session.close();
    writeStatus(row, transferOutcome(result));
    // A device that took the whole file is restarted even while the runner stops: the
    // restart is one short exchange and completes the upgrade.
    if (result == kTransferDone) restartDevice(row);
}

void UpgradeRunner::restartDevice(int row) {
    DeviceInfo device;
    if (!rows_.findSelectedDevice(row, device)) return;
    ClientHandlePtr session = loginToDevice(device);
    if (!session) return;
    NetLib_Restart(session.get());
    NetLib_Logout(std::move(session));
}

void UpgradeRunner::pauseBeforeRetry() {
    if (options_.pause) return options_.pause(options_.retryPause);
    std::unique_lock lock(upgradeLock_);
    idle_.wait_for(lock, options_.retryPause, [this] { return stopping_; });
}

bool UpgradeRunner::stopping() const {
    std::lock_guard lock(upgradeLock_);
    return stopping_;
}

// A session refused because the runner stops is no connection failure; the row is left as is.
void UpgradeRunner::reportNoConnection(int row) {
    if (!stopping()) writeStatus(row, text::kCannotConnect);
}

void UpgradeRunner::workerFinished() {
    std::lock_guard lock(upgradeLock_);
    if (--runningUpgrades_ == 0) {
        if (callbacks_.allFinished) callbacks_.allFinished();
        idle_.notify_all();
    }
}

void UpgradeRunner::writeStatus(int row, const std::string& text) {
    rows_.setCellText(row, kColumnStatus, text);
}

}  // namespace tandrel
