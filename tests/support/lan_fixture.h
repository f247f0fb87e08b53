#pragma once

// A small LAN for tests that depend on what loopback hides: cameras that answer by broadcast,
// cameras outside the PC's subnet, and a PC with two adapters. The test's private namespace
// plays the PC; each adapter is one end of a veth pair whose other end sits in a camera
// namespace of its own, served by a simulator fleet whose sockets are opened inside it:
//
//   adapter A  tla0 10.20.0.5/24  <->  tla1: cameras 10.20.0.21, 10.20.0.22, 192.168.1.64,
//                                             192.168.1.65; hosts 10.20.0.30, 10.20.0.32
//   adapter B  tlb0 10.30.0.5/24  <->  tlb1: cameras 10.30.0.21, 192.168.1.64; host 192.168.5.5
//
// A camera outside its adapter's subnet answers by broadcast, as it must; 10.20.0.22 does too,
// to show that cameras inside it may. The hosts only answer pings. Reverse-path filtering is
// off on both sides, as README asks of a PC that must hear cameras outside its subnet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fleet.h"
#include "network_namespace.h"
#include "protocol/netlib_udp.h"
#include "udp_responder.h"

namespace tandrel::test {

struct LanCamera {
    std::string ip;
    bool answerByBroadcast = false;
};

// One adapter of the PC with the segment behind it.
class LanSegment {
  public:
    LanSegment(std::string pcInterface, std::string pcCidr, std::string farInterface)
        : m_pcInterface(std::move(pcInterface)),
          m_pcCidr(std::move(pcCidr)),
          m_farInterface(std::move(farInterface)) {}
    ~LanSegment() { stop(); }
    LanSegment(const LanSegment&) = delete;
    LanSegment& operator=(const LanSegment&) = delete;

    // Makes the link, gives the far side the cameras' and hosts' addresses (prefix 24) and
    // starts the fleet there; camera i gets the MAC of sim::makeCamera(firstIndex + i).
    bool build(const std::vector<LanCamera>& cameras, const std::vector<std::string>& hosts,
               int firstIndex) {
        if (!m_far.ok()) return false;
        const std::string far = "nsenter --net=" + m_far.path() + " ";
        std::string script = "set -e; ip link add " + m_pcInterface + " type veth peer name " +
                             m_farInterface + " netns " + m_far.path() + "; ip addr add " +
                             m_pcCidr + " dev " + m_pcInterface + "; echo 0 > " +
                             rpFilter(m_pcInterface) + "; ip link set " + m_pcInterface + " up; " +
                             far + "sh -c 'set -e; ip link set lo up; echo 0 > " + rpFilter("all") +
                             "; echo 0 > " + rpFilter(m_farInterface);
        for (const LanCamera& camera : cameras)
            script += "; ip addr add " + camera.ip + "/24 dev " + m_farInterface;
        for (const std::string& host : hosts)
            script += "; ip addr add " + host + "/24 dev " + m_farInterface;
        script += "; ip link set " + m_farInterface + " up'";
        if (!run(script)) return false;
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            sim::Camera camera = sim::makeCamera(firstIndex + static_cast<int>(i));
            camera.address = cameras[i].ip;
            camera.record.setRawText(sim::CameraRecord::kIp, cameras[i].ip);
            camera.answerByBroadcast = cameras[i].answerByBroadcast;
            m_fleet.add(std::move(camera));
        }
        {
            // Cameras added later would open their ports in the PC's namespace.
            const EnteredNamespace inside(m_far);
            if (!inside.ok() || !m_fleet.start()) return false;
        }
        return waitUntilUp();
    }

    void stop() {
        m_fleet.stop();
        run("ip link del " + m_pcInterface + " 2>/dev/null || true");
    }

    std::string adapterAddress() const { return m_pcCidr.substr(0, m_pcCidr.find('/')); }
    std::string adapterLabel() const { return m_pcInterface + " (" + adapterAddress() + ")"; }
    sim::Fleet& fleet() { return m_fleet; }
    sim::UdpResponder& responder() { return *m_fleet.udp(); }
    sim::Camera camera(int index) {
        sim::Camera copy;
        m_fleet.withCamera(index, [&](sim::Camera& c) { copy = c; });
        return copy;
    }
    std::string mac(int index) { return camera(index).record.mac(); }
    std::set<std::string> macs() {
        std::set<std::string> all;
        for (int i = 0; i < m_fleet.size(); ++i) all.insert(mac(i));
        return all;
    }
    // Every datagram of command `cmd` the segment's cameras received.
    std::vector<sim::UdpLogEntry> received(std::uint32_t cmd) {
        std::vector<sim::UdpLogEntry> entries;
        for (const auto& entry : responder().log())
            if (entry.cmd() == cmd) entries.push_back(entry);
        return entries;
    }

    static bool run(const std::string& command) {
        const std::string quiet = "(" + command + ") >/dev/null 2>&1";
        return std::system(quiet.c_str()) == 0;
    }

  private:
    static std::string rpFilter(const std::string& interface) {
        return "/proc/sys/net/ipv4/conf/" + interface + "/rp_filter";
    }
    // The PC's end reports UP once both ends are.
    bool waitUntilUp() const {
        for (int i = 0; i < 500; ++i) {
            if (run("ip -o link show " + m_pcInterface + " | grep -q 'state UP'")) return true;
            ::usleep(10'000);
        }
        return false;
    }

    std::string m_pcInterface;
    std::string m_pcCidr;
    std::string m_farInterface;
    NetworkNamespace m_far;
    sim::Fleet m_fleet;
};

// The PC with both segments, for one test.
class LanTest : public ::testing::Test {
  protected:
    // Camera indices on each segment, in the order they were added.
    enum SegmentA { kA21, kA22, kA64, kA65 };
    enum SegmentB { kB21, kB64 };

    void SetUp() override {
        LanSegment::run("ip link set lo up");
        ASSERT_TRUE(LanSegment::run("echo 0 > /proc/sys/net/ipv4/conf/all/rp_filter"));
        ASSERT_TRUE(m_a.build({{"10.20.0.21", false},
                               {"10.20.0.22", true},
                               {"192.168.1.64", true},
                               {"192.168.1.65", true}},
                              {"10.20.0.30", "10.20.0.32"}, 0))
            << "cannot build segment A (needs the test's private namespace)";
        ASSERT_TRUE(m_b.build({{"10.30.0.21", false}, {"192.168.1.64", true}}, {"192.168.5.5"}, 16))
            << "cannot build segment B";
        NetLib_Startup();
    }
    void TearDown() override {
        m_b.stop();
        m_a.stop();
    }

    LanSegment m_a{"tla0", "10.20.0.5/24", "tla1"};
    LanSegment m_b{"tlb0", "10.30.0.5/24", "tlb1"};
};

}  // namespace tandrel::test
