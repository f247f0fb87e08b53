/*
 * Tests the UDP discovery search against a fleet of simulated cameras and against a bare UDP peer.
 * The tests cover what gets listed, in which order, which datagrams count, the duplicate rule, and
 * the ways a search ends. FleetTest provides addCameras, startFleet, camera(i) and a responder
 * whose log records each discovery request the search sends. runSearch binds to an adapter address
 * and reports a status, an end reason, the device records and the adapter that found each one.
 * Per-camera answer delays and repeated answers set the timing, which keeps the order and the end
 * reasons predictable.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "core/list_columns.h"
#include "core/search/search_loop.h"
#include "protocol/udp_socket.h"
#include "sim_fixture.h"
#include "udp_peer.h"

using namespace tandrel;
using tandrel::test::FleetTest;
using tandrel::test::UdpPeer;

class SearchTest : public FleetTest {};

// Three cameras, with camera 1 given an alternative service port and a model text in GBK bytes.
TEST_F(SearchTest, EveryCameraListedOnceInOrderWithItsColumns) {
    addCameras(3);
    m_fleet.withCamera(1, [](sim::Camera& c) {
        c.record.setAltServicePort(80);
        c.record.setRawText(sim::CameraRecord::kModel, "\xC7\xF2\xBB\xFA");  // GBK 球机
    });
    startFleet(false);
    std::vector<int> seen;
    // The callback receives each newly listed device with its list index, in arrival order.
    const SearchResult result =
        runSearch(kAdapter, [&](const DeviceInfo&, int index) { seen.push_back(index); });
    EXPECT_EQ(result.status, SearchStatus::Finished);
    ASSERT_EQ(result.devices.size(), 3u);  // three requests answered, each camera once
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(result.devices[i], camera(i).record);
    // Quiet is the end reason when answers simply stop, as opposed to the device limit or the time
    // bound tested below.
    EXPECT_EQ(result.end, SearchEnd::Quiet);

    // Renders each column of deviceListColumns(false) for one result, using sourceText to turn
    // each cell into a string.
    const auto cells = [&](int index) {
        const FoundDevice found = makeFoundDevice(result.devices[index], result.foundBy[index]);
        std::vector<std::string> texts;
        for (const ListColumn& column : deviceListColumns(false))
            texts.push_back(cellText(column, {index, &found}, sourceText));
        return texts;
    };
    // The first column is the list index plus one, zero-padded to three digits, so index 0 shows
    // "001". Column 5 shows the camera's port 9060 unless an alternative port is set.
    EXPECT_EQ(cells(0), (std::vector<std::string>{
                            "001", "IPC-M520", "127.0.1.1", "00:12:31:00:00:01", "80", "9060",
                            "V5.2.1.20240611", "2024-06-11", "SN000001", "CLD000001"}));
    const std::vector<std::string> second = cells(1);
    EXPECT_EQ(second[0], "002");
    EXPECT_EQ(second[1], "球机");
    EXPECT_EQ(second[5], "80");  // altServicePort wins when nonzero
    // Every device is credited to kAdapter.
    EXPECT_EQ(result.foundBy, std::vector<Adapter>(3, Adapter{{}, kAdapter}));
    EXPECT_EQ(responder().log().size(), 3u);  // three discovery requests
}

TEST_F(SearchTest, NoAnswerEndsWithAnEmptyList) {
    startFleet(false);
    const SearchResult result = runSearch(kAdapter);
    EXPECT_EQ(result.status, SearchStatus::Finished);
    EXPECT_TRUE(result.devices.empty());
    const auto log = responder().log();
    // Three requests go out even when nothing answers.
    ASSERT_EQ(log.size(), 3u);
    // A header-only request: the first four bytes read as 0x4000 little-endian, and the rest,
    // including the data length at offset 8, are zero.
    const std::vector<std::uint8_t> request{0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const auto& entry : log) EXPECT_EQ(entry.datagram, request);
}

// Camera 0 is the reference, and cameras 1 to 3 copy parts of its MAC and IP.
TEST_F(SearchTest, DuplicatesAreJudgedByRawMacAndIpBytes) {
    addCameras(4);
    m_fleet.withCamera(1, [](sim::Camera& c) {  // same MAC as camera 0, other IP: listed
        c.record.setRawText(sim::CameraRecord::kMac, "00:12:31:00:00:01");
    });
    m_fleet.withCamera(2, [](sim::Camera& c) {  // same MAC and IP as camera 0: a duplicate
        c.record.setRawText(sim::CameraRecord::kMac, "00:12:31:00:00:01");
        c.record.setRawText(sim::CameraRecord::kIp, "127.0.1.1");
        c.record.setRawText(sim::CameraRecord::kModel, "OTHER");
    });
    m_fleet.withCamera(3, [](sim::Camera& c) {  // equal texts, different bytes after the NUL
        c.record.setRawText(sim::CameraRecord::kIp, "127.0.1.1");
        c.record.setRawText(sim::CameraRecord::kMac, "00:12:31:00:00:01");
        c.record.bytes()[sim::CameraRecord::kIp.offset + 15] = 'x';
    });
    startFleet(false);
    const SearchResult result = runSearch(kAdapter);
    // Camera 2 matches camera 0 in both raw fields and is dropped even though its model differs.
    // Camera 3 is kept because of its one differing byte.
    ASSERT_EQ(result.devices.size(), 3u);
    EXPECT_EQ(result.devices[0], camera(0).record);
    EXPECT_EQ(result.devices[1], camera(1).record);
    EXPECT_EQ(result.devices[2], camera(3).record);
}

// cmd and dataLen go into the answer header, sizeDelta is added to the datagram's length, and
// listed is whether the answer should appear in the result.
struct ShapeCase {
    const char* name;
    std::uint32_t cmd;
    std::uint32_t dataLen;
    int sizeDelta;
    bool listed;
};

// Every datagram is judged on its own, so one search serves the whole table: camera i
// answers with shape i.
TEST_F(SearchTest, OnlyDatagramsOfSixteenPlusDataLenUpTo472Count) {
    // A datagram counts only when its length is exactly 16 + dataLen and dataLen is at most 472.
    // The command is not checked, so OtherCmd is listed. HeaderCut sends 10 bytes. With
    // HugeDataLen, 16 + 0xFFFFFFF0 wraps to 0 in 32-bit arithmetic, so this case shows the length
    // rule does not wrap.
    const ShapeCase cases[] = {
        {"Normal", 0x4000, 472, 0, true},     {"Short400", 0x4000, 400, 0, true},
        {"OtherCmd", 0x1234, 472, 0, true},   {"TooLong473", 0x4000, 473, 0, false},
        {"ExtraByte", 0x4000, 472, 1, false}, {"MissingByte", 0x4000, 472, -1, false},
        {"HeaderCut", 0x4000, 0, -6, false},  {"HugeDataLen", 0x4000, 0xFFFFFFF0u, 0, false},
        {"HeaderOnly", 0x4000, 0, 0, true},
    };
    for (const ShapeCase& shape : cases) {
        const int index = addCameras(1);
        m_fleet.withCamera(index, [&](sim::Camera& c) {
            c.udpFaults.discoveryCmd = shape.cmd;
            c.udpFaults.discoveryDataLen = shape.dataLen;
            c.udpFaults.discoverySizeDelta = shape.sizeDelta;
            // Camera i answers after 5·i ms, so arrival order follows the table order and results
            // can be matched in sequence.
            c.udpFaults.answerDelay = std::chrono::milliseconds(5 * index);  // keeps the order
        });
    }
    startFleet(false);
    const SearchResult result = runSearch(kAdapter);
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (!cases[i].listed) continue;
        ASSERT_LT(next, result.devices.size());
        const DeviceInfo& got = result.devices[next++];
        const DeviceInfo sent = camera(static_cast<int>(i)).record;
        // Only the first dataLen bytes, capped at the record size, come from the datagram, and the
        // rest must be zero. For example, Short400 compares 400 bytes and expects zeros from byte
        // 400 on, while HeaderOnly expects an all-zero record.
        const std::size_t kept = std::min<std::size_t>(cases[i].dataLen, kDeviceInfoSize);
        EXPECT_EQ(std::memcmp(got.bytes().data(), sent.bytes().data(), kept), 0);
        for (std::size_t k = kept; k < kDeviceInfoSize; ++k) ASSERT_EQ(got.bytes()[k], 0) << k;
    }
    EXPECT_EQ(result.devices.size(), next);
}

TEST_F(SearchTest, StopsAtTheFiveHundredTwelfthNewDevice) {
    // One camera more than the 512-device limit.
    addCameras(513);
    startFleet(false);
    int calls = 0;
    const SearchResult result = runSearch(kAdapter, [&](const DeviceInfo&, int) { ++calls; });
    EXPECT_EQ(result.status, SearchStatus::Finished);
    EXPECT_EQ(result.devices.size(), 512u);
    EXPECT_EQ(calls, 512);
    EXPECT_EQ(result.end, SearchEnd::DeviceLimit);  // the front ends say devices are missing
}

TEST_F(SearchTest, ATricklingPeerCannotHoldTheSearchOpen) {
    // One answer every 2.5 s for 75 s: each one would start the 3 s wait afresh.
    addCameras(1);
    m_fleet.withCamera(0, [](sim::Camera& c) {
        // 30 answers 2.5 s apart span 75 s, which is longer than the search may run.
        c.udpFaults.floodCount = 30;
        c.udpFaults.floodPeriod = std::chrono::milliseconds(2500);
    });
    startFleet(false);
    const auto start = std::chrono::steady_clock::now();
    const SearchResult result = runSearch(kAdapter);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.status, SearchStatus::Finished);
    // TimeBound means the overall bound ended the search. The repeats count as one device.
    EXPECT_EQ(result.end, SearchEnd::TimeBound);
    EXPECT_EQ(result.devices.size(), 1u);
    // Generous: the trickle alone would take 75 s.
    EXPECT_LT(took, std::chrono::seconds(45));
}

TEST_F(SearchTest, DatagramsKeepTheSearchGoing) {
    // Camera 0 repeats its answer every second for four seconds; camera 1 answers only after
    // 4.5 s, which a search without those repeats would have missed (it ends 3 s after the
    // last datagram).
    addCameras(2);
    // Camera 0 uses the default flood period and repeats its answer four times.
    m_fleet.withCamera(0, [](sim::Camera& c) { c.udpFaults.floodCount = 4; });
    m_fleet.withCamera(
        1, [](sim::Camera& c) { c.udpFaults.answerDelay = std::chrono::milliseconds(4500); });
    startFleet(false);
    const SearchResult result = runSearch(kAdapter);
    ASSERT_EQ(result.devices.size(), 2u);
    EXPECT_EQ(result.devices[1], camera(1).record);
}

TEST_F(SearchTest, WildcardAddressFindsCameras) {
    addCameras(2);
    startFleet(false);
    // Binding to the wildcard address still receives the cameras' answers.
    EXPECT_EQ(runSearch("0.0.0.0").devices.size(), 2u);
}

TEST_F(SearchTest, BindFailureIsReportedAndANewSearchCanSucceed) {
    addCameras(1);
    startFleet(false);
    // An empty address and an address no local interface has both fail to bind.
    EXPECT_EQ(runSearch("").status, SearchStatus::BindError);
    EXPECT_EQ(runSearch("10.20.30.40").status, SearchStatus::BindError);
    {
        // While this socket holds the tool's port on kAdapter, the search cannot bind there.
        const ToolSocket holder = openToolSocket(kAdapter);
        ASSERT_TRUE(holder);
        EXPECT_EQ(runSearch(kAdapter).status, SearchStatus::BindError);
    }
    // No failed bind sent a request. Once the holder is released, the same adapter works again.
    EXPECT_TRUE(responder().log().empty());
    EXPECT_EQ(runSearch(kAdapter).devices.size(), 1u);
}

TEST_F(SearchTest, StopFlagAbandonsARunningSearch) {
    addCameras(1);
    // Sixty repeated answers would keep the search running long after the stop flag is set.
    m_fleet.withCamera(0, [](sim::Camera& c) { c.udpFaults.floodCount = 60; });
    startFleet(false);
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    // Sets the stop flag as soon as the first device is reported.
    std::thread stopper([&] {
        tandrel::test::waitFor([&] { return found.load() > 0; });
        stop = true;
    });
    const SearchResult result = runSearch(
        kAdapter, [&](const DeviceInfo&, int) { ++found; }, &stop);
    stopper.join();
    EXPECT_EQ(result.status, SearchStatus::Stopped);
    // The repeats carry the same record, so only one device is listed.
    EXPECT_EQ(result.devices.size(), 1u);
}

TEST(SearchPeer, OversizedAndGarbageDatagramsAreIgnored) {
    // A datagram far above the record size and a few stray bytes stand in for anything a
    // broken device might send.
    UdpPeer peer([](const UdpPeer::Bytes& request) {
        std::vector<UdpPeer::Bytes> replies;
        if (request.size() != 16) return replies;
        UdpPeer::Bytes huge(65000, 0xAB);
        writeLe32(huge.data() + 8, 65000 - 16);
        replies.push_back(huge);
        replies.push_back(UdpPeer::Bytes{1, 2, 3});
        UdpPeer::Bytes good(16 + 472, 0);
        writeLe32(good.data() + 8, 472);
        std::memcpy(good.data() + 16 + 84, "AA:BB:CC:DD:EE:FF", 17);
        replies.push_back(good);
        return replies;
    });
    ASSERT_TRUE(peer.bound());
    const SearchResult result = runSearch("127.0.0.1");
    ASSERT_EQ(result.devices.size(), 1u);
    EXPECT_EQ(result.devices[0].mac(), "AA:BB:CC:DD:EE:FF");
}
