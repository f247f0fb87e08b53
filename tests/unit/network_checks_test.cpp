/*
 * Tests the refusals for network settings before they are sent. networkSettingsRefusal checks a
 * mask, gateway and DHCP flag against one new address. ipApplyRefusal checks them against every
 * previewed address in the device rows. Each refusal is compared by its source text, which names
 * the offending address or mask. The table runs as one parameterized test per named case.
 */
#include <gtest/gtest.h>

#include "core/netconfig/network_checks.h"
#include "net_config_fakes.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

struct SettingsCase {
    const char* name;
    const char* address;
    const char* mask;
    const char* gateway;
    bool dhcp;
    const char* refusal;  // nullptr: the settings fit the address
    friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

class NetworkSettingsCheck : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(NetworkSettingsCheck, RefusesWhatWouldCutTheDeviceOff) {
    const SettingsCase& c = GetParam();
    const auto refusal = networkSettingsRefusal({ip(c.mask), ip(c.gateway), c.dhcp}, ip(c.address));
    if (c.refusal == nullptr) {
        // The message is built only when the expectation fails, so refusal is dereferenced only
        // when it holds a value.
        EXPECT_FALSE(refusal) << sourceText(*refusal);
    } else {
        ASSERT_TRUE(refusal);
        EXPECT_EQ(sourceText(*refusal), c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetworkSettingsCheck,
    ::testing::Values(
        SettingsCase{"Fits", "192.168.1.30", "255.255.255.0", "192.168.1.1", false, nullptr},
        SettingsCase{"WideMask", "10.1.2.3", "255.0.0.0", "10.200.0.1", false, nullptr},
        SettingsCase{"OddPrefix", "192.168.3.30", "255.255.254.0", "192.168.2.1", false, nullptr},
        SettingsCase{"HostMask", "10.0.0.5", "255.255.255.255", "10.0.0.5", false,
                     "子网掩码255.255.255.255的子网没有可分配给设备的地址，未发送任何设置"},
        SettingsCase{"PointToPointMask", "10.0.0.4", "255.255.255.254", "0.0.0.0", true,
                     "子网掩码255.255.255.254的子网没有可分配给设备的地址，未发送任何设置"},
        SettingsCase{"NetworkAddress", "192.168.1.0", "255.255.255.0", "192.168.1.1", false,
                     "IP地址192.168.1.0是其子网（子网掩码255.255.255.0）的网络地址或广播地址，"
                     "未发送任何设置"},
        SettingsCase{"BroadcastAddress", "192.168.1.255", "255.255.255.0", "192.168.1.1", false,
                     "IP地址192.168.1.255是其子网（子网掩码255.255.255.0）的网络地址或广播地址，"
                     "未发送任何设置"},
        SettingsCase{"BroadcastAddressWithDhcp", "10.1.2.255", "255.255.255.252", "0.0.0.0", true,
                     "IP地址10.1.2.255是其子网（子网掩码255.255.255.252）的网络地址或广播地址，"
                     "未发送任何设置"},
        SettingsCase{"OctetBoundaryInsideAWideSubnet", "10.1.0.255", "255.255.0.0", "10.1.0.1",
                     false, nullptr},
        // 0.0.0.0 is no gateway: the device needs none to stay on its own subnet.
        SettingsCase{"NoGateway", "192.168.1.30", "255.255.255.0", "0.0.0.0", false, nullptr},
        SettingsCase{"NoGatewayWithDhcp", "192.168.1.30", "255.255.255.0", "0.0.0.0", true,
                     nullptr},
        SettingsCase{"HoleInMask", "192.168.1.30", "255.0.255.0", "192.168.1.1", false,
                     "子网掩码255.0.255.0不是连续的1后接连续的0，未发送任何设置"},
        SettingsCase{"OneStrayBit", "192.168.1.30", "255.255.255.1", "192.168.1.1", false,
                     "子网掩码255.255.255.1不是连续的1后接连续的0，未发送任何设置"},
        SettingsCase{"EmptyMask", "192.168.1.30", "0.0.0.0", "192.168.1.1", false,
                     "子网掩码0.0.0.0不是连续的1后接连续的0，未发送任何设置"},
        SettingsCase{"GatewayElsewhere", "192.168.1.30", "255.255.255.0", "192.168.2.1", false,
                     "网关192.168.2.1不在新IP地址192.168.1.30的子网（子网掩码255.255.255.0）内，"
                     "未发送任何设置"},
        SettingsCase{"NarrowMask", "192.168.1.30", "255.255.255.252", "192.168.1.1", false,
                     "网关192.168.1.1不在新IP地址192.168.1.30的子网（子网掩码255.255.255.252）"
                     "内，未发送任何设置"},
        // With DHCP the device takes its settings from the network: nothing to check.
        SettingsCase{"DhcpHole", "192.168.1.30", "255.0.255.0", "8.8.8.8", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IpApplyCheck, EveryPreviewedAddressMustShareTheGatewaysSubnet) {
    DeviceRows rows;
    for (int i = 0; i < 3; ++i) rows.addDevice(makeRecord("10.0.0.1" + std::to_string(i), "M"));
    rows.setPreview(0, UiText::verbatim("192.168.1.254"));
    rows.setPreview(1, UiText::verbatim("192.168.1.253"));
    rows.setPreview(2, UiText::verbatim(""));  // no address: left to the apply
    const NetworkSettings settings{ip("255.255.255.0"), ip("192.168.1.1"), false};
    EXPECT_FALSE(ipApplyRefusal(rows, settings));

    rows.setPreview(2, UiText::verbatim("192.168.2.5"));  // previewed under another mask
    const auto refusal = ipApplyRefusal(rows, settings);
    ASSERT_TRUE(refusal);
    EXPECT_NE(sourceText(*refusal).find("192.168.2.5"), std::string::npos) << sourceText(*refusal);
    // With DHCP the same rows pass. A mask with a hole is refused, even though the contiguous mask
    // would have accepted the address.
    EXPECT_FALSE(ipApplyRefusal(rows, {settings.netmask, settings.gateway, true}));
    EXPECT_TRUE(ipApplyRefusal(rows, {ip("255.0.255.0"), settings.gateway, false}));
}

}  // namespace
