/*
 * Runs parameter set and query jobs over the network against simulated cameras, then checks each
 * row's status text and the bytes each camera holds afterwards. The fixture builds the cameras and
 * copies their discovery records into an in-memory row list in camera order before it starts the
 * fleet. Tests name a table entry by its index, call runParamSet or runParamQuery, and inspect the
 * rows, the cameras' parameter records and the TCP logs. A parameterised subclass repeats one
 * mixed run with 1, 3 and 8 jobs, to check that concurrent work still puts each answer on its own
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera.h"
#include "core/params/param_run.h"
#include "core/params/param_table.h"
#include "fleet.h"
#include "memory_rows.h"
#include "protocol/packet_header.h"
#include "sim_fixture.h"
#include "tcp_camera.h"

namespace tandrel {
namespace {

// Simulated cameras at 127.0.1.1, 127.0.1.2, ... with their default parameter records, and
// the selected list holding their discovery records in that order.
class ParamNetTest : public ::testing::Test {
  protected:
    // The optional configure callback runs on each camera before its record is copied, so the rows
    // see the configured record. A failed ASSERT here only leaves start(), not the calling test.
    void start(int count, const std::function<void(int, sim::Camera&)>& configure = {}) {
        std::vector<std::optional<DeviceInfo>> records;
        for (int i = 0; i < count; ++i) {
            sim::Camera camera = sim::makeCamera(i);
            if (configure) configure(i, camera);
            // The record is copied before the camera is moved into the fleet, because the
            // moved-from camera must not be read afterwards.
            records.push_back(camera.record);
            m_fleet.add(std::move(camera));
        }
        // Row i holds camera i's record, which is how later status(i) and statuses() line up with
        // m_fleet.tcp(i).
        m_rows = std::make_unique<test::MemoryRows>(std::move(records));
        ASSERT_TRUE(m_fleet.start());
    }
    void TearDown() override { m_fleet.stop(); }

    // Copies the record out inside withCamera instead of keeping a reference, so the comparison
    // does not race the simulated camera's own threads.
    std::vector<std::uint8_t> param(int camera, std::uint32_t type) {
        std::vector<std::uint8_t> bytes;
        m_fleet.withCamera(camera, [&](sim::Camera& c) { bytes = c.params[type]; });
        return bytes;
    }

    sim::Fleet m_fleet;
    std::unique_ptr<test::MemoryRows> m_rows;
};

// Every entry set to each of its values on a camera reads back as that value, and the write
// changes the field's bytes only.
TEST_F(ParamNetTest, EveryEntrySetsAndQueriesEachValue) {
    start(1);
    const auto& table = ParamTable();
    // Walks every entry k and every value index v. Each pass sets and then queries row 0, so the
    // camera's record builds up the effect of all earlier passes.
    for (std::size_t k = 0; k < table.size(); ++k) {
        const ParamEntry& entry = table[k];
        for (std::size_t v = 0; v < entry.values.size(); ++v) {
            SCOPED_TRACE(std::string(entry.name) + " = " + std::string(entry.values[v]));
            // The expected record is the camera's current bytes with only this entry's field
            // rewritten. Comparing the whole record after the set proves no neighbouring byte
            // changed.
            std::vector<std::uint8_t> expected = param(0, entry.type);
            writeParamField(entry, expected, *setValueFor(entry, static_cast<int>(v)));

            // The chooser returns v, so value index v is applied to the single row.
            runParamSet(
                *m_rows, static_cast<int>(k), [v] { return static_cast<int>(v); },
                netLibConnector());
            EXPECT_EQ(sourceText(m_rows->status(0).text), "成功");
            EXPECT_EQ(param(0, entry.type), expected);

            runParamQuery(*m_rows, static_cast<int>(k), netLibConnector());
            EXPECT_EQ(sourceText(m_rows->status(0).text), entry.values[v]);
        }
    }
    // The camera takes the restart and the logout after our session has gone.
    sim::TcpCameraServer& camera = *m_fleet.tcp(0);
    // Logout reaches the camera after the run has returned, so the test polls until every login
    // has a matching logout.
    EXPECT_TRUE(test::waitFor([&] { return camera.log().logouts == camera.log().logins; }));
    EXPECT_EQ(camera.log().restarts, 2);  // after each bandwidth write, and only then
}

TEST_F(ParamNetTest, RunGoesOnPastARefusedLogin) {
    // Only the middle camera of three refuses the login.
    start(3, [](int i, sim::Camera& camera) { camera.tcpFaults.loginRefused = (i == 1); });

    const ParamRunResult set = runParamSet(
        *m_rows, 4, [] { return 1; }, netLibConnector());
    EXPECT_EQ(set.failed, 1);
    EXPECT_EQ(m_rows->statuses(),
              (std::vector<std::string>{"成功", "失败，原因：无法连接设备", "成功"}));
    // The refused camera was never written, so its field for entry 4 still reads 0.
    EXPECT_EQ(readParamField(ParamTable()[4], param(1, 4101)), 0u);

    runParamQuery(*m_rows, 4, netLibConnector());
    // The preview text is filled for every row, including the one whose login failed.
    EXPECT_EQ(m_rows->previews(), std::vector<std::string>(3, "查询 \"镜像\""));
    EXPECT_EQ(m_rows->statuses(),
              (std::vector<std::string>{"启用", "失败，原因：无法连接设备", "启用"}));
}

TEST_F(ParamNetTest, RefusedBandwidthWriteSendsNoRestart) {
    // Camera 0 refuses writes, and camera 1 accepts them.
    start(2, [](int i, sim::Camera& camera) { camera.tcpFaults.refuseWrites = (i == 0); });

    runParamSet(
        *m_rows, 9, [] { return 1; }, netLibConnector());

    EXPECT_EQ(m_rows->statuses(), (std::vector<std::string>{"失败:原因未知!", "成功"}));
    // The restart reaches camera 1 asynchronously. Camera 0 still gets its logout but no restart,
    // because its write was refused.
    EXPECT_TRUE(test::waitFor([&] { return m_fleet.tcp(1)->log().restarts == 1; }));
    EXPECT_TRUE(test::waitFor([&] { return m_fleet.tcp(0)->log().logouts == 1; }));
    EXPECT_EQ(m_fleet.tcp(0)->log().restarts, 0);
    // Byte 200 of camera 1's record holds the written value 1.
    EXPECT_EQ(param(1, 4098)[200], 1);
}

TEST_F(ParamNetTest, QueryOfOutOfRangeValueFails) {
    start(1, [](int, sim::Camera& camera) {
        // An 18-byte record, all zeros except 33 stored little-endian at offset 6, which is a
        // number entry 2 has no value text for.
        camera.params[4103] = std::vector<std::uint8_t>(18, 0);
        writeLe16(camera.params[4103].data() + 6, 33);
    });
    runParamQuery(*m_rows, 2, netLibConnector());
    EXPECT_EQ(sourceText(m_rows->status(0).text), "失败:原因未知!");
}

// Runs that serve several cameras at once: each row shows its own camera's answer, each camera
// gets exactly one session and one write, whatever the number of jobs.
class ParamJobsTest : public ParamNetTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParamJobsTest, EachRowShowsItsOwnCamerasAnswer) {
    const int count = 10;
    // Cameras 0, 3, 6 and 9 get 1 at offset 18 of record 4101, and the others get 0. The record is
    // first padded to at least 24 bytes so the write stays in bounds.
    start(count, [](int i, sim::Camera& camera) {
        std::vector<std::uint8_t>& image = camera.params[4101];
        image.resize(std::max<std::size_t>(image.size(), 24));
        writeLe16(image.data() + 18, static_cast<std::uint16_t>(i % 3 == 0));
        camera.tcpFaults.loginRefused = (i == 4);
        // A 20 ms reply delay makes replies overlap when more than one job runs, which is what
        // would expose rows receiving another camera's answer.
        camera.tcpFaults.paramReplyDelayMs = 20;
    });
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(i == 4 ? "失败，原因：无法连接设备" : i % 3 == 0 ? "启用" : "禁用");

    // The empty braces keep the default for the fifth argument so that the job count can be
    // passed.
    const ParamRunResult query = runParamQuery(*m_rows, 4, netLibConnector(), {}, GetParam());
    EXPECT_EQ(query.failed, 1);
    EXPECT_EQ(m_rows->statuses(), expected);

    const ParamRunResult set = runParamSet(
        *m_rows, 5, [] { return 1; }, netLibConnector(), {}, GetParam());
    EXPECT_EQ(set.failed, 1);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const sim::TcpCameraLog log = m_fleet.tcp(i)->log();
        // Camera 4 also counts two logins: a refused login still reaches the camera as a request.
        EXPECT_EQ(log.logins, 2);  // one session for the query, one for the set
        EXPECT_EQ(log.paramWrites.size(), i == 4 ? 0u : 1u);
        EXPECT_EQ(sourceText(m_rows->status(i).text), i == 4 ? "失败，原因：无法连接设备" : "成功");
    }
}

// Names each instance jobs1, jobs3 or jobs8.
INSTANTIATE_TEST_SUITE_P(Jobs, ParamJobsTest, ::testing::Values(1, 3, 8),
                         [](const auto& info) { return "jobs" + std::to_string(info.param); });

}  // namespace
}  // namespace tandrel
