#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/params/param_run.h"
#include "core/run_rows.h"
#include "core/run_workers.h"
#include "core/status_texts.h"
#include "memory_rows.h"
#include "relisted_rows.h"

namespace tandrel {
namespace {

using test::RelistedRows;

DeviceInfo device(int n, const std::string& ip = {}) {
    DeviceInfo record;
    record.setRawText(DeviceInfo::kMac, "00:12:31:00:00:0" + std::to_string(n));
    record.setRawText(DeviceInfo::kIp, ip.empty() ? "10.0.0." + std::to_string(n) : ip);
    record.setPort(9060);
    return record;
}

std::vector<DeviceInfo> devices(int count) {
    std::vector<DeviceInfo> records;
    for (int n = 1; n <= count; ++n) records.push_back(device(n));
    return records;
}

TEST(RunRows, KeepsTheDevicesItStartedWithWhenTheListIsRebuilt) {
    RelistedRows live(devices(3));
    RunRows run(live);
    live.relist({2});  // the first two unticked: the third device moves to row 0

    ASSERT_EQ(run.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const std::optional<FoundDevice> record = run.device(row);
        ASSERT_TRUE(record) << row;
        EXPECT_EQ(record->info.mac(), device(row + 1).mac());
    }

    run.setStatus(2, RowStatus::succeeded(UiText::verbatim("third")));
    run.setStatus(0, RowStatus::failed(UiText::verbatim("first")));
    EXPECT_EQ(live.status(0), RowStatus::succeeded(UiText::verbatim("third")));
    EXPECT_TRUE(live.writesTo(0).empty());  // no longer listed: dropped
    // The run still sees its own write.
    EXPECT_EQ(run.status(0), RowStatus::failed(UiText::verbatim("first")));
}

TEST(RunRows, WritesFollowTheDeviceToItsNewRow) {
    RelistedRows live(devices(4));
    RunRows run(live);
    live.relist({0, 2, 3, 1});  // a rebuild that reorders (the second device ticked last)
    for (int row = 0; row < 4; ++row)
        run.setStatus(row, RowStatus::succeeded(UiText::verbatim("r" + std::to_string(row))));
    EXPECT_EQ(test::statusTexts(live), (std::vector<std::string>{"r0", "r2", "r3", "r1"}));
}

TEST(RunRows, ProgressFollowsTheDeviceOrIsDropped) {
    RelistedRows live(devices(3));
    RunRows run(live);
    live.relist({2, 1});  // the first device unticked, the others reordered
    run.setProgress(0, 10);
    run.setProgress(1, 20);
    run.setProgress(2, 30);
    EXPECT_TRUE(live.progressOf(0).empty());
    EXPECT_EQ(live.progressOf(1), std::vector<int>{20});
    EXPECT_EQ(live.progressOf(2), std::vector<int>{30});
}

// Two records with one MAC (one device heard at two addresses) stay two rows, each with its
// own results, whichever of them is listed later.
TEST(RunRows, RecordsWithTheSameMacKeepTheirOwnRows) {
    RelistedRows live({device(1), device(1, "10.0.0.9"), device(2)});
    RunRows run(live);
    for (int row = 0; row < 3; ++row)
        run.setStatus(row, RowStatus::succeeded(UiText::verbatim("r" + std::to_string(row))));
    EXPECT_EQ(test::statusTexts(live), (std::vector<std::string>{"r0", "r1", "r2"}));
    live.relist({1, 2});  // one of the two records of that MAC is left
    run.setPreview(0, UiText::verbatim("first of the MAC"));
    run.setPreview(1, UiText::verbatim("second of the MAC"));
    EXPECT_EQ(sourceText(live.preview(0)), "second of the MAC");
    EXPECT_EQ(live.writesTo(0), std::vector<std::string>{"r0"});
}

TEST(RunRows, AnEmptiedListDropsEveryWrite) {
    RelistedRows live(devices(2));
    RunRows run(live);
    live.relist({});
    run.setStatus(0, RowStatus::failed(UiText::verbatim("x")));
    run.setStatus(1, RowStatus::failed(UiText::verbatim("y")));
    EXPECT_EQ(live.rowCount(), 0);
    EXPECT_TRUE(live.writesTo(0).empty());
    EXPECT_TRUE(live.writesTo(1).empty());
}

// Counts how many serve calls run at once, overall and per device address; until `target`
// calls have run together, each call waits for that (bounded), so a pool that serves fewer at
// once shows.
class ServeProbe {
  public:
    ServeProbe(const SelectedRows& rows, int target) : m_rows(rows), m_target(target) {}

    bool serve(int row) {
        const DeviceInfo record = m_rows.device(row).value().info;
        std::unique_lock lock(m_mutex);
        m_served.push_back(row);
        const int perDevice = ++m_activeByIp[record.ip()];
        m_maxPerDevice = std::max(m_maxPerDevice, perDevice);
        m_maxActive = std::max(m_maxActive, ++m_active);
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_maxActive >= m_target; });
        --m_active;
        --m_activeByIp[record.ip()];
        return true;
    }

    std::vector<int> served() const { return m_served; }
    int maxActive() const { return m_maxActive; }
    int maxPerDevice() const { return m_maxPerDevice; }

  private:
    const SelectedRows& m_rows;
    const int m_target;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_served;
    std::map<std::string, int> m_activeByIp;
    int m_active = 0;
    int m_maxActive = 0;
    int m_maxPerDevice = 0;
};

class ServeRowsTest : public ::testing::TestWithParam<int> {};

TEST_P(ServeRowsTest, EveryRowOnceAndUpToJobsDevicesAtOnce) {
    const int jobs = GetParam();
    // Six devices; the second and the fifth row reach the same address.
    std::vector<DeviceInfo> records = devices(6);
    records[4] = device(5, records[1].ip());
    RelistedRows rows(records);
    const int distinct = 5;
    ServeProbe probe(rows, std::min(jobs, distinct));

    serveRows(rows, jobs, [&](int row) { return probe.serve(row); });

    std::vector<int> served = probe.served();
    if (jobs == 1) {
        EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
    std::sort(served.begin(), served.end());
    EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(probe.maxActive(), std::min(jobs, distinct));
    EXPECT_EQ(probe.maxPerDevice(), 1);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ServeRowsTest, ::testing::Values(1, 2, 8, 50),
                         [](const auto& info) { return "jobs" + std::to_string(info.param); });

TEST(ServeRows, AFalseAnswerBeginsNoFurtherRow) {
    RelistedRows rows(devices(5));
    std::vector<int> served;
    serveRows(rows, 1, [&](int row) {
        served.push_back(row);
        return row != 2;
    });
    EXPECT_EQ(served, (std::vector<int>{0, 1, 2}));

    std::atomic<int> count{0};
    serveRows(rows, 8, [&](int) {
        ++count;
        return false;
    });
    EXPECT_LE(count, 5);
    EXPECT_GE(count, 1);
}

// A device in memory that accepts every read and write and counts the writes per address.
// `onLogin` runs before each login (from the run's worker threads).
class CountingConnector : public ParamConnector {
  public:
    std::function<void(const std::string& ip)> onLogin;

    std::unique_ptr<ParamSession> login(const FoundDevice& device) override {
        if (onLogin) onLogin(device.info.ip());
        return std::make_unique<Session>(*this, device.info.ip());
    }
    std::map<std::string, int> writes() const {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }

  private:
    class Session : public ParamSession {
      public:
        Session(CountingConnector& owner, std::string ip) : m_owner(owner), m_ip(std::move(ip)) {}
        int getParam(std::uint32_t, std::uint8_t*, std::size_t) override { return 0; }
        int checkParam(std::uint32_t, const std::uint8_t*) override { return 0; }
        int setParam(std::uint32_t, const std::uint8_t*, std::size_t) override {
            std::lock_guard lock(m_owner.m_mutex);
            ++m_owner.m_writes[m_ip];
            return 0;
        }
        int restart() override { return 0; }

      private:
        CountingConnector& m_owner;
        std::string m_ip;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, int> m_writes;
};

class ParamRunSelectionTest : public ::testing::TestWithParam<int> {};

// The first device's login unticks it and the second (the other logins wait for that): the
// run still sets all three devices once, and the third device's row, now the only row, shows
// its own result.
TEST_P(ParamRunSelectionTest, ChangingTheSelectionMidRunKeepsTheStartedDevices) {
    RelistedRows live(devices(3));
    CountingConnector connector;
    std::mutex mutex;
    std::condition_variable relisted;
    bool unticked = false;
    connector.onLogin = [&](const std::string& ip) {
        std::unique_lock lock(mutex);
        if (ip == device(1).ip()) {
            live.relist({2});
            unticked = true;
            relisted.notify_all();
        } else {
            relisted.wait_for(lock, std::chrono::seconds(5), [&] { return unticked; });
        }
    };

    const ParamRunResult result = runParamSet(
        live, 4, [] { return 1; }, connector, {}, GetParam());

    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(connector.writes(),
              (std::map<std::string, int>{
                  {device(1).ip(), 1}, {device(2).ip(), 1}, {device(3).ip(), 1}}));
    ASSERT_EQ(live.rowCount(), 1);
    EXPECT_EQ(live.device(0)->info.mac(), device(3).mac());
    EXPECT_EQ(live.status(0), RowStatus::succeeded(kStatusSuccess));
    for (const std::string& text : live.writesTo(0))
        EXPECT_NE(text, "成功");  // the first device's result was written nowhere
}

INSTANTIATE_TEST_SUITE_P(Jobs, ParamRunSelectionTest, ::testing::Values(1, 8),
                         [](const auto& info) { return "jobs" + std::to_string(info.param); });

}  // namespace
}  // namespace tandrel
