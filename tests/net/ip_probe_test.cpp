#include <gtest/gtest.h>

#include "core/netconfig/batch_ip.h"
#include "core/netconfig/ip_probe.h"
#include "net_config_fakes.h"
#include "veth_peer.h"

using namespace tandrel;
using namespace tandrel::test;

namespace tandrel {
void PrintTo(IcmpSocketKind kind, std::ostream* os) {
    *os << (kind == IcmpSocketKind::Raw ? "Raw" : "Datagram");
}
}  // namespace tandrel

// Peer namespace answers 10.77.0.2 and .3; .1 is this namespace's own end; the rest of the
// /24 is unassigned, so ARP for it goes unanswered.
class IpProbeOnVeth : public ::testing::TestWithParam<IcmpSocketKind> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_peer.ok()) << "could not build the veth pair";
        if (GetParam() == IcmpSocketKind::Datagram && !VethPeer::allowPingSockets())
            GTEST_SKIP() << "ping sockets cannot be enabled here";
        setIcmpSocketKind(GetParam());
        ClearIpProbeCache();
    }
    void TearDown() override { setIcmpSocketKind(IcmpSocketKind::Auto); }

    VethPeer m_peer{"10.77.0.1/24", {"10.77.0.2/24", "10.77.0.3/24"}};
};

TEST_P(IpProbeOnVeth, AssignedAddressesAnswerAndUnassignedOnesDoNot) {
    EXPECT_TRUE(ProbeIpInUse(ip("10.77.0.2")));
    EXPECT_TRUE(ProbeIpInUse(ip("10.77.0.3")));
    EXPECT_TRUE(ProbeIpInUse(ip("10.77.0.1")));
    EXPECT_FALSE(ProbeIpInUse(ip("10.77.0.9")));
    EXPECT_FALSE(ProbeIpInUse(ip("172.31.5.5")));  // no route: the send fails at once

    // Results stay cached until cleared: no further echo request.
    const auto sent = IpProbesSent();
    EXPECT_TRUE(ProbeIpInUse(ip("10.77.0.2")));
    EXPECT_FALSE(ProbeIpInUse(ip("10.77.0.9")));
    EXPECT_EQ(IpProbesSent(), sent);
}

TEST_P(IpProbeOnVeth, ParallelWalkProbesExactlyWhatTheSequentialWalkWould) {
    // From .2 two free addresses are wanted: .2 and .3 answer, so .4 and .5 are the ones, and
    // a walk probing one address after the other would have probed these four and no more.
    const auto before = IpProbesSent();
    ProbeUntilFree(ip("10.77.0.2"), ip("10.77.0.255"), 2);
    EXPECT_EQ(IpProbesSent() - before, 4u);
    EXPECT_EQ(ipProbeCache().size(), 4u);
    EXPECT_EQ(ipProbeCache().find(ip("10.77.0.3")), std::optional<bool>(true));
    EXPECT_EQ(ipProbeCache().find(ip("10.77.0.5")), std::optional<bool>(false));

    // The preview then decides from the cache alone and skips the two hosts.
    EventLog log;
    DeviceRows rows;
    rows.addDevice(makeRecord("10.77.0.50", "00:12:31:00:00:01"));
    rows.addDevice(makeRecord("10.77.0.51", "00:12:31:00:00:02"));
    ASSERT_TRUE(previewIpAddresses(rows, systemAddressProbe(), {ip("10.77.0.2"), true, false}));
    EXPECT_EQ(rows.previews(), (std::vector<std::string>{"10.77.0.4", "10.77.0.5"}));
    EXPECT_EQ(IpProbesSent() - before, 8u);  // the preview cleared the cache and walked again
}

INSTANTIATE_TEST_SUITE_P(SocketKinds, IpProbeOnVeth,
                         ::testing::Values(IcmpSocketKind::Raw, IcmpSocketKind::Datagram),
                         [](const auto& info) {
                             return info.param == IcmpSocketKind::Raw ? "Raw" : "Datagram";
                         });

TEST(IpProbe, WithoutAnIcmpSocketEveryAddressIsFree) {
    // A fresh namespace permits no ping sockets; pinned to them, the probe cannot open one.
    setIcmpSocketKind(IcmpSocketKind::Datagram);
    ClearIpProbeCache();
    const auto before = IpProbesSent();
    EXPECT_FALSE(ProbeIpInUse(ip("127.0.0.1")));
    EXPECT_EQ(IpProbesSent(), before);
    setIcmpSocketKind(IcmpSocketKind::Auto);
    ClearIpProbeCache();
    EXPECT_TRUE(ProbeIpInUse(ip("127.0.0.1")));  // Auto falls back to the raw socket
}
