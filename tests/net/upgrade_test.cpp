#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/maintenance/upgrade_runner.h"
#include "memory_rows.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

using namespace tandrel;
using namespace tandrel::test;
using namespace std::chrono_literals;

namespace {

class Upgrade : public FleetTest {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        m_folder =
            std::filesystem::temp_directory_path() / ("upgrade_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        m_runner.reset();
        FleetTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    std::string writeFile(const std::string& name, std::vector<std::uint8_t> bytes) {
        const auto path = m_folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string writeFirmware(const std::string& name, std::size_t size = 20000) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
        return writeFile(name, bytes);
    }

    // Starts an upgrade of the first `count` cameras and waits for the last worker.
    void upgrade(const std::string& path, int count) {
        m_runner.reset();
        std::vector<std::optional<DeviceInfo>> devices;
        for (int i = 0; i < count; ++i) devices.push_back(camera(i).record);
        m_rows = std::make_unique<MemoryRows>(std::move(devices));
        UpgradeCallbacks callbacks;
        callbacks.bytesSent = [this](int row, std::uint64_t sent, std::uint64_t total) {
            std::lock_guard lock(m_sentMutex);
            m_sent.push_back({row, sent, total});
        };
        callbacks.allFinished = [this] {
            m_finishedCalls++;
            m_statusAtFinish = m_rows->statuses();
        };
        m_options.pause = [this](std::chrono::milliseconds duration) {
            m_pauses.push_back(duration);
        };
        m_options.telnet.exchangeLimit = 500ms;
        m_runner = std::make_unique<UpgradeRunner>(*m_rows, callbacks, m_options);
        m_started = m_runner->start(path);
        ASSERT_TRUE(m_runner->waitUntilIdle(60s));
    }

    std::string status(int row) const { return sourceText(m_rows->status(row).text); }
    sim::TcpCameraLog tcpLog(int index) { return m_fleet.tcp(index)->log(); }

    std::filesystem::path m_folder;
    UpgradeOptions m_options;
    std::unique_ptr<MemoryRows> m_rows;
    std::unique_ptr<UpgradeRunner> m_runner;
    UpgradeStart m_started = UpgradeStart::Refused;
    std::mutex m_sentMutex;
    struct Sent {
        int row;
        std::uint64_t sent;
        std::uint64_t total;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> m_sent;
    std::atomic<int> m_finishedCalls{0};
    std::vector<std::string> m_statusAtFinish;
    std::vector<std::chrono::milliseconds> m_pauses;
};

TEST_F(Upgrade, ThreeDevicesAtOnceFinishOnlyAfterTheThird) {
    addCameras(3);
    m_fleet.forEachCamera([](int, sim::Camera& c) {
        c.tcpFaults.progressSequence = {50, 100};
        c.tcpFaults.progressIntervalMs = 1000;
    });
    startFleet();
    upgrade(writeFirmware("cam_v2.img"), 3);

    EXPECT_EQ(m_finishedCalls, 1);
    EXPECT_EQ(m_statusAtFinish, (std::vector<std::string>(3, "升级成功")));
    EXPECT_EQ(m_runner->rowCounts(), RowCounts{.succeeded = 3});
    EXPECT_EQ(m_rows->previews(), (std::vector<std::string>(3, "设备升级")));
    EXPECT_EQ(m_rows->history(0), (std::vector<std::string>{"设备升级", "正在升级……", "升级成功"}));
    // Running side by side, every device reports its half-way mark before any finishes.
    const auto progress = m_rows->progress();
    ASSERT_EQ(progress.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(progress[i].percent, 50);
    for (int i = 0; i < 3; ++i) {
        const auto log = tcpLog(i);
        ASSERT_EQ(log.files.size(), 1u);
        EXPECT_TRUE(log.files[0].complete);
        EXPECT_FALSE(log.files[0].hasTrailer);
        EXPECT_EQ(log.files[0].size, 20000u);
    }
}

// The status is written first; the restart's own session then opens while the transfer's is
// still logged in, and the transfer's session is logged out last.
TEST_F(Upgrade, SuccessRestartsTheDeviceBeforeTheTransferSessionEnds) {
    addCameras(1);
    startFleet();
    upgrade(writeFirmware("fw.img", 600000), 1);
    EXPECT_EQ(status(0), "升级成功");
    ASSERT_TRUE(waitFor([&] { return tcpLog(0).logouts == 2 && tcpLog(0).restarts == 1; }));
    // The camera serves each connection on a thread of its own, so only what the tool waited
    // for is ordered: the restart session's login is answered before the tool goes on, so
    // with the transfer session still open it is logged before any logout.
    auto events = tcpLog(0).controlEvents;
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ((std::vector<std::string>{events[0], events[1]}),
              (std::vector<std::string>{"login", "login"}));
    std::sort(events.begin() + 2, events.end());
    EXPECT_EQ((std::vector<std::string>(events.begin() + 2, events.end())),
              (std::vector<std::string>{"logout", "logout", "restart"}));
    // The bytes went out in pieces before the device's progress came.
    std::lock_guard lock(m_sentMutex);
    ASSERT_GE(m_sent.size(), 2u);
    EXPECT_LT(m_sent.front().sent, 600000u);
    EXPECT_EQ(m_sent.back(), (Sent{0, 600000, 600000}));
}

TEST_F(Upgrade, MissingFileOrUnreachableDevice) {
    addCameras(2);
    m_fleet.withCamera(1, [](sim::Camera& c) { c.tcpFaults.noControlPort = true; });
    startFleet();
    upgrade((m_folder / "missing.img").string(), 2);
    EXPECT_EQ(m_started, UpgradeStart::Refused);
    EXPECT_EQ(m_rows->statuses(), (std::vector<std::string>(2, "失败，原因：无法打开文件")));
    EXPECT_EQ(m_runner->rowCounts(), RowCounts{.failed = 2});
    EXPECT_EQ(tcpLog(0).logins, 0);

    upgrade(writeFirmware("fw.img"), 2);
    EXPECT_EQ(m_rows->statuses(),
              (std::vector<std::string>{"升级成功", "失败，原因：无法连接设备"}));
    EXPECT_EQ(m_rows->kinds(),
              (std::vector<StatusKind>{StatusKind::Succeeded, StatusKind::Failed}));
    EXPECT_EQ(m_runner->rowCounts(), (RowCounts{.succeeded = 1, .failed = 1}));
}

struct ConsoleCase {
    const char* name;
    void (*fault)(sim::TcpFaults&);
    const char* expected;
    friend void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }
};

class TelnetPrecheckFiles : public Upgrade, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(TelnetPrecheckFiles, PrefixedFileNeedsTheUpgradeFlag) {
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) { GetParam().fault(c.tcpFaults); });
    startFleet();
    upgrade(writeFirmware("959C39_x.img"), 1);
    EXPECT_EQ(status(0), GetParam().expected);
    EXPECT_EQ(tcpLog(0).files.size(), std::string(GetParam().expected) == "升级成功" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, TelnetPrecheckFiles,
    ::testing::Values(ConsoleCase{"Passes", [](sim::TcpFaults&) {}, "升级成功"},
                      ConsoleCase{"Refused", [](sim::TcpFaults& f) { f.telnetRefused = true; },
                                  "升级失败 Error code: 102"},
                      ConsoleCase{"NoFlag", [](sim::TcpFaults& f) { f.telnetNoUpgradeFlag = true; },
                                  "升级失败 Error code: 101"},
                      ConsoleCase{"NoBanner", [](sim::TcpFaults& f) { f.telnetNoBanner = true; },
                                  "升级失败 Error code: 103"},
                      ConsoleCase{"Silent", [](sim::TcpFaults& f) { f.telnetSilent = true; },
                                  "升级失败 Error code: 104"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Upgrade, PrecheckRunsOnlyForThePrefixAsWritten) {
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) { c.tcpFaults.telnetRefused = true; });
    startFleet();
    upgrade(writeFirmware("959c39_x.img"), 1);
    EXPECT_EQ(status(0), "升级成功");
}

struct RetryCase {
    int busyAnswers;
    const char* expected;
    int files;
    friend void PrintTo(const RetryCase& c, std::ostream* os) {
        *os << "busyAnswer " << c.busyAnswers;
    }
};

class RetryAfterBusy : public Upgrade, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryAfterBusy, OneMoreAttemptOverANewSessionAfterTenSeconds) {
    addCameras(1);
    m_fleet.withCamera(
        0, [](sim::Camera& c) { c.tcpFaults.fileBeginBusyAnswers = GetParam().busyAnswers; });
    startFleet();
    upgrade(writeFirmware("fw.img"), 1);
    EXPECT_EQ(status(0), GetParam().expected);
    EXPECT_EQ(m_pauses, (std::vector<std::chrono::milliseconds>{10000ms}));
    EXPECT_EQ(tcpLog(0).fileBeginRequests, 2);
    EXPECT_EQ(static_cast<int>(tcpLog(0).files.size()), GetParam().files);
    // The camera logs a logout when its serving thread has read it, which may be just after
    // the runner is done.
    EXPECT_TRUE(waitFor([&] { return tcpLog(0).logouts >= 2; }));
}

INSTANTIATE_TEST_SUITE_P(Answers, RetryAfterBusy,
                         ::testing::Values(RetryCase{1, "升级成功", 1},
                                           RetryCase{2, "升级失败 Error code: 2", 0}));

// Closing the window destroys the runner: a device that never reports progress must not hold
// the destructor for the transfer's whole silence limit. The bound is a hang guard.
TEST_F(Upgrade, DestroyingTheRunnerAbandonsASilentTransfer) {
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) { c.tcpFaults.progressSilent = true; });
    startFleet();
    m_rows = std::make_unique<MemoryRows>(std::vector<std::optional<DeviceInfo>>{camera(0).record});
    m_runner = std::make_unique<UpgradeRunner>(*m_rows, UpgradeCallbacks{});
    ASSERT_EQ(m_runner->start(writeFirmware("fw.img")), UpgradeStart::Started);
    ASSERT_TRUE(waitFor([&] {
        const auto files = tcpLog(0).files;
        return !files.empty() && files[0].complete;
    }));

    const auto before = std::chrono::steady_clock::now();
    m_runner.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_NE(status(0), "升级成功");
    EXPECT_EQ(tcpLog(0).restarts, 0);
}

// A device whose progress never reaches 100 ends the row with its own error code instead of
// holding the worker (and the CLI) for ever. The limits are shortened here.
struct EndlessUpgrade {
    const char* name;
    std::vector<std::uint32_t> sequence;  // then its last value for ever
    std::chrono::milliseconds stallLimit;
    std::chrono::milliseconds overallLimit;
    const char* status;
    friend void PrintTo(const EndlessUpgrade& c, std::ostream* os) { *os << c.name; }
};

class EndlessProgress : public Upgrade, public ::testing::WithParamInterface<EndlessUpgrade> {};

TEST_P(EndlessProgress, FailsTheRowWithItsOwnCode) {
    const EndlessUpgrade& c = GetParam();
    addCameras(1);
    m_fleet.withCamera(0, [&](sim::Camera& cam) {
        cam.tcpFaults.progressSequence = c.sequence;
        cam.tcpFaults.progressRepeatsLast = true;
        cam.tcpFaults.progressIntervalMs = 10;
    });
    startFleet();
    m_options.progress.stallLimit = c.stallLimit;
    m_options.progress.overallLimit = c.overallLimit;
    upgrade(writeFirmware("fw.img"), 1);
    EXPECT_EQ(status(0), c.status);
    EXPECT_EQ(tcpLog(0).restarts, 0);
}

std::vector<std::uint32_t> rising(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t v = from; v <= to; ++v) values.push_back(v);
    return values;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessProgress,
                         ::testing::Values(
                             EndlessUpgrade{
                                 "RepeatsOnePercent", {50}, 300ms, 60s, "升级失败 Error code: 8"},
                             EndlessUpgrade{"NeverReachesAHundred", rising(1, 99), 60s, 400ms,
                                            "升级失败 Error code: 9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ^C in the CLI stops the runner without destroying it: the given-up row keeps its busy text,
// since its device did not finish, and is not restarted.
TEST_F(Upgrade, StopGivesUpTheTransferAndLeavesItsRowBusy) {
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) { c.tcpFaults.progressSilent = true; });
    startFleet();
    m_rows = std::make_unique<MemoryRows>(std::vector<std::optional<DeviceInfo>>{camera(0).record});
    m_runner = std::make_unique<UpgradeRunner>(*m_rows, UpgradeCallbacks{});
    ASSERT_EQ(m_runner->start(writeFirmware("fw.img")), UpgradeStart::Started);
    ASSERT_TRUE(waitFor([&] {
        const auto files = tcpLog(0).files;
        return !files.empty() && files[0].complete;
    }));

    m_runner->stop();
    ASSERT_TRUE(m_runner->waitUntilIdle(10s));  // a hang guard, not a speed goal
    EXPECT_EQ(status(0), "正在升级……");
    EXPECT_EQ(tcpLog(0).restarts, 0);
    ASSERT_TRUE(waitFor([&] { return tcpLog(0).logouts == 1; }));
}

// The user's Cancel at each phase: a device flashing its file (it reports progress) finishes
// and is restarted; a transfer still going out over a slow link is given up; a device waiting to
// send again (its first answer was "busy") is not started again. Those two read "已取消" and
// are not restarted. A later start runs normally.
TEST_F(Upgrade, CancelLetsAFlashingDeviceFinishAndStartsNothingNew) {
    addCameras(3);
    m_fleet.withCamera(0, [](sim::Camera& c) {
        c.tcpFaults.progressSequence = {30, 60, 100};
        c.tcpFaults.progressIntervalMs = 700;
    });
    m_fleet.withCamera(1, [](sim::Camera& c) { c.tcpFaults.fileBeginBusyAnswers = 1; });
    m_fleet.withCamera(2, [](sim::Camera& c) { c.tcpFaults.chunkDelayMs = 1; });
    startFleet();
    m_rows = std::make_unique<MemoryRows>(std::vector<std::optional<DeviceInfo>>{
        camera(0).record, camera(1).record, camera(2).record});
    m_runner = std::make_unique<UpgradeRunner>(*m_rows, UpgradeCallbacks{});
    // Larger than what the socket buffers of a loopback connection hold.
    constexpr std::size_t kSize = 24u << 20;
    const std::string firmware = writeFirmware("fw.img", kSize);
    ASSERT_EQ(m_runner->start(firmware), UpgradeStart::Started);
    ASSERT_TRUE(waitFor([&] {
        return m_rows->status(0).progress.value_or(0) > 0 && tcpLog(1).fileBeginRequests == 1 &&
               tcpLog(2).fileBeginRequests == 1;
    }));

    m_runner->cancel();
    ASSERT_TRUE(m_runner->waitUntilIdle(10s));  // a hang guard: the retry pause is cut short
    EXPECT_EQ(status(0), "升级成功");
    EXPECT_EQ(tcpLog(0).restarts, 1);
    EXPECT_EQ(status(1), "已取消");
    EXPECT_EQ(m_rows->status(1).kind, StatusKind::Cancelled);
    EXPECT_EQ(tcpLog(1).fileBeginRequests, 1);
    EXPECT_TRUE(tcpLog(1).files.empty());
    EXPECT_EQ(tcpLog(1).restarts, 0);
    EXPECT_EQ(status(2), "已取消");
    ASSERT_TRUE(waitFor([&] { return !tcpLog(2).files.empty(); }));
    EXPECT_FALSE(tcpLog(2).files[0].complete);
    EXPECT_LT(tcpLog(2).files[0].size, kSize);
    EXPECT_EQ(tcpLog(2).restarts, 0);

    m_fleet.withCamera(1, [](sim::Camera& c) { c.tcpFaults.fileBeginBusyAnswers = 0; });
    m_fleet.withCamera(2, [](sim::Camera& c) { c.tcpFaults.chunkDelayMs = 0; });
    ASSERT_EQ(m_runner->start(firmware), UpgradeStart::Started);
    ASSERT_TRUE(m_runner->waitUntilIdle(30s));
    EXPECT_EQ(status(1), "升级成功");
    EXPECT_EQ(status(2), "升级成功");
}

class ConfigBackup : public Upgrade {
  protected:
    // A configuration file whose text at 5712 names the device's kind.
    std::string writeConfig(const std::string& name, const std::string& kind,
                            std::size_t size = 16184) {
        std::vector<std::uint8_t> bytes(size, 0x11);
        std::fill_n(bytes.begin() + 5712, 32, 0);
        std::copy(kind.begin(), kind.end(), bytes.begin() + 5712);
        return writeFile(name, bytes);
    }
    std::string deviceKind() {
        const auto description = camera(0).params.at(4116);
        return std::string(reinterpret_cast<const char*>(description.data()) + 416);
    }
};

TEST_F(ConfigBackup, LowerCaseCfgGoesAsBackupTaggedFile) {
    addCameras(1);
    startFleet();
    ASSERT_FALSE(deviceKind().empty());
    upgrade(writeConfig("a.b.cfg", deviceKind()), 1);
    EXPECT_EQ(status(0), "升级成功");
    const auto log = tcpLog(0);
    ASSERT_EQ(log.files.size(), 1u);
    EXPECT_TRUE(log.files[0].hasTrailer);
    EXPECT_EQ(log.files[0].trailerTag, "backfile.cfg");
    EXPECT_EQ(log.files[0].size, 16184u);
    EXPECT_EQ(log.statusChecks, 1);
}

TEST_F(ConfigBackup, UpperCaseCfgIsPlainFirmware) {
    addCameras(1);
    startFleet();
    upgrade(writeConfig("fw.CFG", "another kind"), 1);
    EXPECT_EQ(status(0), "升级成功");
    const auto log = tcpLog(0);
    ASSERT_EQ(log.files.size(), 1u);
    EXPECT_FALSE(log.files[0].hasTrailer);
    EXPECT_TRUE(log.paramReads.empty());
}

TEST_F(ConfigBackup, OtherKindOrOversizedFileIsNotSent) {
    addCameras(1);
    startFleet();
    upgrade(writeConfig("other.cfg", deviceKind() + "X"), 1);
    EXPECT_EQ(status(0), "升级失败");

    upgrade(writeConfig("big.cfg", deviceKind(), 20001), 1);
    EXPECT_EQ(m_started, UpgradeStart::Refused);
    EXPECT_EQ(status(0), "失败，原因：配置文件超过20000字节");
    EXPECT_TRUE(tcpLog(0).files.empty());
    EXPECT_EQ(tcpLog(0).logins, 1);
}

}  // namespace
