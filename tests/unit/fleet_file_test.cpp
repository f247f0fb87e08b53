/*
 * Tests loadFleetFile and makeCameras. loadFleetFile reads a JSON list of simulated cameras with
 * their record fields, JSON parameters, and UDP and TCP faults. makeCameras builds cameras on
 * consecutive addresses. TempFile writes each text to a uniquely named file that is removed when
 * the TempFile goes out of scope. A bad file must make the loader return false with a non-empty
 * error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fleet_file.h"

using namespace tandrel;
using namespace tandrel::sim;

namespace {

class TempFile {
  public:
    explicit TempFile(const std::string& text) {
        char name[] = "/tmp/tandrel-fleet-XXXXXX";
        // mkstemp replaces the X's with a unique name and creates the file; the descriptor is
        // closed and the file is then rewritten through a stream.
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        m_path = name;
        std::ofstream(m_path) << text;
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace

TEST(FleetFile, ReadsRecordsTextsJsonAndFaults) {
    // The file uses the object form with a cameras key. The first entry sets every field the
    // loader knows; the second is empty and must keep the defaults.
    const TempFile file(R"({"cameras": [
        {"ip": "127.0.10.1", "mac": "AA:BB:CC:00:00:01", "model": "球机", "port": 9100,
         "altServicePort": 80, "dhcp": 1, "json": {"osd": {"time": 1}}, "answerByBroadcast": true,
         "udpFaults": {"setNetworkResult": 1, "repeat": 3, "answerDelayMs": 250,
                       "discoveryDataLen": 400},
         "tcpFaults": {"paramReplyDelayMs": 50, "refuseWrites": true}},
        {}
    ]})");
    std::vector<Camera> cameras;
    std::string error;
    ASSERT_TRUE(loadFleetFile(file.path(), cameras, error)) << error;
    ASSERT_EQ(cameras.size(), 2u);
    const Camera& first = cameras[0];
    EXPECT_EQ(first.address, "127.0.10.1");
    EXPECT_EQ(first.record.ip(), "127.0.10.1");
    EXPECT_EQ(first.record.mac(), "AA:BB:CC:00:00:01");
    EXPECT_EQ(first.record.rawText(CameraRecord::kModel), "\xC7\xF2\xBB\xFA");  // GBK on the wire
    EXPECT_EQ(first.record.port(), 9100);
    EXPECT_EQ(first.record.altServicePort(), 80);
    EXPECT_EQ(first.record.dhcp(), 1);
    EXPECT_EQ(first.json, R"({"osd":{"time":1}})");
    EXPECT_EQ(first.udpFaults.setNetworkResult, 1);
    EXPECT_EQ(first.udpFaults.repeat, 3);
    EXPECT_EQ(first.udpFaults.answerDelay, std::chrono::milliseconds(250));
    EXPECT_EQ(first.udpFaults.discoveryDataLen, 400u);
    EXPECT_EQ(first.tcpFaults.paramReplyDelayMs, 50);
    EXPECT_TRUE(first.tcpFaults.refuseWrites);
    EXPECT_FALSE(first.tcpFaults.noParamReply);
    EXPECT_TRUE(first.answerByBroadcast);
    // The defaults for the entry at index 1 are the ones makeCamera gives for 1.
    EXPECT_EQ(cameras[1].record, makeCamera(1).record);  // an empty entry keeps the defaults
    EXPECT_FALSE(cameras[1].answerByBroadcast);
}

TEST(FleetFile, BadFilesAreRefusedWithAReason) {
    // Each text holds one fault: text that is not JSON, a cameras value that is not a list, a list
    // item that is not an object, a MAC too long for its slot, a value of the wrong type, a
    // negative delay, or an unknown fault key.
    const char* texts[] = {
        "not json",
        R"({"cameras": 3})",
        R"([17])",
        R"([{"mac": "this text is far longer than the twenty-four byte slot"}])",
        R"([{"udpFaults": []}])",
        R"([{"port": "nine"}])",
        R"([{"udpFaults": {"repeat": {}}}])",
        R"([{"tcpFaults": 50}])",
        R"([{"tcpFaults": {"paramReplyDelayMs": -5}}])",
        R"([{"tcpFaults": {"paramReplyDelayMs": "slow"}}])",
        R"([{"answerByBroadcast": "sometimes"}])",
        // A fault the simulator does not have (a typo too) would run a good camera.
        R"([{"udpFaults": {"silent": true, "dropEveryOther": true}}])",
        R"([{"tcpFaults": {"loginRefused": true, "loginRefsued": true}}])",
    };
    for (const char* text : texts) {
        const TempFile file(text);
        std::vector<Camera> cameras;
        std::string error;
        EXPECT_FALSE(loadFleetFile(file.path(), cameras, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::vector<Camera> cameras;
    std::string error;
    EXPECT_FALSE(loadFleetFile("/nonexistent/fleet.json", cameras, error));
}

TEST(FleetFile, ConsecutiveAddressesFromTheFirst) {
    const auto cameras = makeCameras(3, "127.0.10.254");
    ASSERT_EQ(cameras.size(), 3u);
    EXPECT_EQ(cameras[2].address, "127.0.11.0");
    EXPECT_EQ(cameras[2].record.ip(), "127.0.11.0");
    EXPECT_NE(cameras[0].record.mac(), cameras[1].record.mac());
}
