/*
 * Drives two paths of the tool, a parameter write and a firmware upgrade, against one simulated
 * camera while a fault hook makes chosen socket calls fail or move fewer bytes. A first run in
 * Count mode records how many of each call the path makes. The tests then rerun the path once per
 * counted call, hitting just that ordinal, and judge the row's final status. A success status must
 * be matched on the device, as checked by the path's deviceDone. Every run must also leave no tool
 * socket open.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/maintenance/maintenance_texts.h"
#include "core/maintenance/upgrade_runner.h"
#include "core/params/param_run.h"
#include "core/params/param_table.h"
#include "fault_hook.h"
#include "memory_rows.h"
#include "protocol/codes.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

using namespace tandrel;
using namespace tandrel::test;
using namespace std::chrono_literals;

namespace {

// The calls the hook can target. The failure sweep walks them in this order and indexes the counts
// by each call's enum value.
constexpr net::Call kEveryCall[] = {net::Call::Socket,  net::Call::SetOption, net::Call::Connect,
                                    net::Call::Poll,    net::Call::Send,      net::Call::Receive,
                                    net::Call::Shutdown};

// One path through the tool: it runs on a one-row list against the simulated camera and
// afterwards says whether the device really got what a success row claims.
struct Path {
    const char* name;
    void (*prepare)(sim::Camera& camera);
    void (*run)(MemoryRows& rows, const std::string& firmware);
    // Judges the device after a run. filesBefore is the number of logged file transfers before the
    // run, so the upgrade counts only a newer, complete transfer with the right CRC.
    bool (*deviceDone)(const sim::Camera& camera, const sim::TcpCameraLog& log,
                       std::size_t filesBefore);
    // Status texts compared with the row's final text. success must hold only when deviceDone is
    // true, and busy must never be a final status.
    const char* success;
    const char* busy;
};

constexpr int kMirrorEntry = 4;  // 镜像, written without restart

// Zeroes the whole 24-byte image record, so byte 18, the mirror switch, starts off and a reported
// success must have turned it on.
void mirrorOff(sim::Camera& camera) {
    camera.params[param::kImage].assign(24, 0);
}

// zlib CRC-32 of the whole buffer, seeded with 0, for comparison with the CRC the simulated camera
// logs for a received file.
std::uint32_t crcOf(const std::vector<std::uint8_t>& bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<std::uint8_t> firmwareBytes() {
    // Each byte is i*7 truncated to 8 bits; for example, byte 37 holds 259 mod 256 = 3. The
    // content is deterministic, so the expected CRC can be rebuilt at check time.
    std::vector<std::uint8_t> bytes(20000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    return bytes;
}

const Path kPaths[] = {
    {"LoginAndParameterWrite", mirrorOff,
     [](MemoryRows& rows, const std::string&) {
         // Writes the value 1 to entry 4 of the single row through the library connector.
         runParamSet(
             rows, kMirrorEntry, [] { return 1; }, netLibConnector());
     },
     [](const sim::Camera& camera, const sim::TcpCameraLog&, std::size_t) {
         const auto& record = camera.params.at(param::kImage);
         return record.size() > 18 && record[18] == 1;  // the mirror switch is on
     },
     "成功", "设置中……"},
    {"Upgrade", [](sim::Camera&) {},
     [](MemoryRows& rows, const std::string& firmware) {
         UpgradeOptions options;
         options.progress.wait = 100ms;
         UpgradeRunner runner(rows, {}, options);
         // Waits only when the start succeeds; a refused start leaves its row status for the test
         // to judge.
         if (runner.start(firmware) == UpgradeStart::Started) runner.waitUntilIdle(120s);
     },
     [](const sim::Camera&, const sim::TcpCameraLog& log, std::size_t filesBefore) {
         return log.files.size() > filesBefore && log.files.back().complete &&
                log.files.back().crc32 == crcOf(firmwareBytes());
     },
     maintenance_text::kUpgradeSucceeded, maintenance_text::kUpgrading},
};

class SocketFaults : public FleetTest, public ::testing::WithParamInterface<Path> {
  protected:
    void SetUp() override {
        FleetTest::SetUp();
        addCameras(1);
        startFleet();
        const auto bytes = firmwareBytes();
        // The process id in the file name keeps parallel test processes from sharing one firmware
        // file.
        m_firmware = (std::filesystem::temp_directory_path() /
                      ("faults_fw_" + std::to_string(::getpid()) + ".img"))
                         .string();
        std::ofstream(m_firmware, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        std::filesystem::remove(m_firmware);
        FleetTest::TearDown();
    }

    // Runs the path under the hook; the row's final status.
    std::string runUnder(FaultHook::Mode mode, net::Call call, int ordinal, FaultHook::Counts* seen,
                         bool* triggered) {
        // prepare runs before every rerun, so each run starts from the same device state, such as
        // the mirror off again after a successful write.
        m_fleet.withCamera(0, GetParam().prepare);
        // Records the transfer count before this run, so deviceDone looks only at a transfer this
        // run made.
        m_filesBefore = m_fleet.tcp(0)->log().files.size();
        MemoryRows rows({camera(0).record});
        {
            // The hook exists only inside this block, so it is active exactly while the path runs,
            // and its counts and trigger flag are read before it is destroyed.
            FaultHook hook(mode, call, ordinal);
            const auto started = std::chrono::steady_clock::now();
            GetParam().run(rows, m_firmware);
            // A hang guard, far above what any case takes.
            EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
            EXPECT_EQ(hook.openSockets(), 0u) << "a socket of the tool was left open";
            if (seen) *seen = hook.counts();
            if (triggered) *triggered = hook.triggered();
        }
        return sourceText(rows.status(0).text);
    }

    bool deviceDone() {
        return GetParam().deviceDone(camera(0), m_fleet.tcp(0)->log(), m_filesBefore);
    }

    std::string m_firmware;
    std::size_t m_filesBefore = 0;
};

TEST_P(SocketFaults, EachFailingCallEndsInAFailureRowOrAChangeTheDeviceReallyHas) {
    FaultHook::Counts counts{};
    // The fault-free counting run must succeed. Its counts give how many ordinals of each call to
    // fail in turn.
    ASSERT_EQ(runUnder(FaultHook::Mode::Count, net::Call::Socket, 0, &counts, nullptr),
              GetParam().success);
    int cases = 0;
    int reached = 0;
    int failureRows = 0;
    for (const net::Call call : kEveryCall) {
        // Ordinals are 1-based; a path that made 5 sends gives five reruns with sends #1 to #5
        // failing.
        for (int n = 1; n <= counts[static_cast<std::size_t>(call)]; ++n) {
            bool triggered = false;
            const std::string status =
                runUnder(FaultHook::Mode::Fail, call, n, nullptr, &triggered);
            SCOPED_TRACE(std::string(callName(call)) + " #" + std::to_string(n));
            ++cases;
            EXPECT_FALSE(status.empty());
            // A busy text as the final status would mean the run stopped without settling the row.
            EXPECT_NE(status, GetParam().busy);
            // Some calls may fail harmlessly (an option that is only a hint, the logout
            // after the work); a success row must then be true on the device.
            if (status == GetParam().success) {
                EXPECT_TRUE(deviceDone()) << "success reported for work the device lacks";
            } else {
                ++failureRows;
            }
            // Waits and reads of the receive thread vary a little from run to run, so a late
            // ordinal may not come again.
            if (triggered) ++reached;
        }
    }
    // At least one injected failure must surface as a failure row.
    EXPECT_GT(failureRows, 0);
    // At least 90% of ordinals must have been hit. With 40 cases, reached must be at least 36,
    // since 36*10 = 360 >= 40*9 = 360.
    EXPECT_GE(reached * 10, cases * 9) << "too few of the counted calls came again";
    std::printf("%s: %d calls failed in turn (%d reached), %d failure rows\n", GetParam().name,
                cases, reached, failureRows);
}

TEST_P(SocketFaults, ShortReadsAndWritesChangeNothing) {
    FaultHook::Counts counts{};
    ASSERT_EQ(runUnder(FaultHook::Mode::Count, net::Call::Socket, 0, &counts, nullptr),
              GetParam().success);
    // Only sends and receives can move part of their bytes, so only they are shortened, one
    // ordinal at a time, and each must still end in success.
    for (const net::Call call : {net::Call::Send, net::Call::Receive}) {
        for (int n = 1; n <= counts[static_cast<std::size_t>(call)]; ++n) {
            SCOPED_TRACE(std::string(callName(call)) + " #" + std::to_string(n));
            EXPECT_EQ(runUnder(FaultHook::Mode::Short, call, n, nullptr, nullptr),
                      GetParam().success);
            EXPECT_TRUE(deviceDone());
        }
    }
    // Last, the AllShort mode runs once with the same placeholder call and ordinal as the counting
    // run, and it too must end in success with the device changed.
    EXPECT_EQ(runUnder(FaultHook::Mode::AllShort, net::Call::Socket, 0, nullptr, nullptr),
              GetParam().success);
    EXPECT_TRUE(deviceDone());
}

INSTANTIATE_TEST_SUITE_P(Paths, SocketFaults, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
