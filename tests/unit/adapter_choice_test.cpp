// The adapter choice "all" and the hint for devices outside every adapter's subnet, without a
// network: the adapters a search over all of them uses, the adapter each found record is
// reached through, and the texts that name unreachable devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/found_device.h"
#include "core/search/adapter_list.h"
#include "core/search/outside_subnet.h"
#include "protocol/net/socket.h"

namespace tandrel {
namespace {

// Reduces adapters to their descriptions, so a mismatch prints as readable names.
std::vector<std::string> names(const std::vector<Adapter>& adapters) {
    std::vector<std::string> result;
    for (const Adapter& adapter : adapters) result.push_back(adapter.description);
    return result;
}

// One case: the adapters the host lists and the descriptions a search over all of them takes, in
// order. PrintTo makes gtest show the case's name instead of its bytes.
struct ChoiceCase {
    const char* name;
    std::vector<Adapter> listed;
    std::vector<std::string> searched;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class SearchAllAdapters : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SearchAllAdapters, TakesTheAdaptersThatAreUpAndTheLoopbackOnlyAlone) {
    EXPECT_EQ(names(adaptersForSearchAll(GetParam().listed)), GetParam().searched);
}

// By the cases, the third field reads as up and the fourth as loopback: eth1 is the only adapter
// down, and lo the only loopback.
const Adapter kEth0{"eth0", "10.20.0.5", true, false};
const Adapter kEth1Down{"eth1", "10.40.0.5", false, false};
const Adapter kWlan{"wlan0", "192.168.8.20", true, false};
const Adapter kLo{"lo", "127.0.0.1", true, true};

// Loopback is searched only when no other listed adapter is up. With eth0 present it drops out,
// and beside a down eth1 it is searched alone. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchAllAdapters,
    ::testing::Values(ChoiceCase{"LoopbackAlone", {kLo}, {"lo"}},
                      ChoiceCase{"RealAdapterLeavesLoopbackOut", {kEth0, kLo}, {"eth0"}},
                      ChoiceCase{
                          "DownAdapterLeftOut", {kEth0, kEth1Down, kWlan, kLo}, {"eth0", "wlan0"}},
                      ChoiceCase{"OnlyDownAdaptersBesideLoopback", {kEth1Down, kLo}, {"lo"}},
                      ChoiceCase{"Nothing", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A record with nothing set but its MAC text.
DeviceInfo withMac(const char* mac) {
    DeviceInfo record;
    record.setRawText(DeviceInfo::kMac, mac);
    return record;
}

// Each record is reached through the adapter that heard it, whatever the adapter choice shows
// by then: one MAC heard on two segments is two records, each with its own adapter.
TEST(FoundDevices, EachRecordGoesThroughTheAdapterThatHeardIt) {
    const FoundDevice first = makeFoundDevice(withMac("00:12:31:00:00:01"), kEth0);
    const FoundDevice again = makeFoundDevice(withMac("00:12:31:00:00:01"), kWlan);
    // An empty Adapter stands for a record that no search heard.
    const FoundDevice byHand = makeFoundDevice(withMac("00:12:31:00:00:02"), Adapter{});
    EXPECT_NE(first.id, again.id);
    // The choice "all" names no adapter, so the record's own adapter address comes back.
    EXPECT_EQ(adapterAddressOf(first, "all"), "10.20.0.5");
    EXPECT_EQ(adapterAddressOf(again, "all"), "192.168.8.20");
    // The record's own adapter wins even when another adapter is chosen.
    EXPECT_EQ(adapterAddressOf(first, "192.168.8.20"), "10.20.0.5");
    // A record no search heard goes through the chosen adapter.
    EXPECT_EQ(adapterAddressOf(byHand, "10.30.0.5"), "10.30.0.5");
}

net::InterfaceAddress local(const char* name, const char* address, const char* mask, bool up) {
    return {name, *net::parseIpv4(address), *net::parseIpv4(mask), up, false};
}

class OutsideSubnet : public ::testing::Test {
  protected:
    const std::vector<net::InterfaceAddress> m_local{
        local("tla0", "10.20.0.5", "255.255.255.0", true),
        local("tla0", "172.16.0.5", "255.255.0.0", true),  // a second subnet on one adapter
        local("tlb0", "10.30.0.5", "255.255.255.0", true),
        local("eth9", "192.168.1.10", "255.255.255.0", false),  // down: no route there
    };
};

TEST_F(OutsideSubnet, NamesDevicesInNoSubnetOfAnAdapterThatIsUp) {
    const std::vector<DeviceRoute> devices{
        {"10.20.0.21", "00:12:31:00:00:01", "10.20.0.5"},
        {"192.168.1.64", "00:12:31:00:00:03", "10.20.0.5"},
        {"172.16.9.9", "00:12:31:00:00:04", "10.20.0.5"},
        {"", "00:12:31:00:00:05", "10.20.0.5"},
        {"192.168.1.65", "00:12:31:00:00:06", "10.20.0.5"},
        {"10.30.0.21", "00:12:31:00:00:11", "10.30.0.5"},
        {"192.168.1.64", "00:12:31:00:00:12", "10.30.0.5"},
    };
    const auto outside = devicesOutsideSubnets(devices, m_local);
    std::vector<std::string> macs;
    for (const DeviceRoute& device : outside) macs.push_back(device.mac);
    EXPECT_EQ(macs, (std::vector<std::string>{"00:12:31:00:00:03", "00:12:31:00:00:06",
                                              "00:12:31:00:00:12"}));
    // The status text groups outside addresses by the adapter they go through, and names that
    // adapter with its address and prefix length, /24 from 255.255.255.0.
    const UiText status = outsideSubnetStatusText(outside, m_local);
    EXPECT_STREQ(status.id(), kOutsideSubnetAdapters);
    EXPECT_EQ(sourceText(status),
              "状态：192.168.1.64, 192.168.1.65 (tla0 (10.20.0.5/24)); "
              "192.168.1.64 (tlb0 (10.30.0.5/24))不在所用网卡的网段内，"
              "TCP连接可能失败，请先在网络配置页修改其IP地址");
    // Only the last outside device is passed, so one warning line comes back, for tlb0.
    const auto lines = outsideSubnetWarnings({outside.back()}, m_local);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "tandrel-cli: 192.168.1.64 (00:12:31:00:00:12) is outside the subnet of "
                         "adapter tlb0 (10.30.0.5/24), so its TCP session will likely fail: set "
                         "its address first with set-ip"}));
}

TEST_F(OutsideSubnet, NothingToSayWhenEveryDeviceIsReachable) {
    const std::vector<DeviceRoute> devices{{"10.30.0.7", "m", "10.30.0.5"}};
    const auto outside = devicesOutsideSubnets(devices, m_local);
    EXPECT_TRUE(outside.empty());
    EXPECT_TRUE(outsideSubnetStatusText(outside, m_local).empty());
}

TEST_F(OutsideSubnet, AnAdapterThatIsNotThisHostsIsNamedByItsAddress) {
    const std::vector<DeviceRoute> outside{{"192.168.1.64", "m", "0.0.0.0"}};
    EXPECT_EQ(
        sourceText(outsideSubnetStatusText(outside, m_local)),
        "状态：192.168.1.64不在网卡0.0.0.0的网段内，TCP连接可能失败，请先在网络配置页修改其IP地址");
}

}  // namespace
}  // namespace tandrel
