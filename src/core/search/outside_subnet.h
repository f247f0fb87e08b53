#pragma once

#include "core/translatable.h"
#include "core/ui_text.h"

#include <string>
#include <vector>

#include "core/found_device.h"
#include "protocol/net/interfaces.h"

// Devices whose address lies outside the subnet of every local adapter. The UDP requests reach
// them (they are broadcasts, and such a camera answers by broadcast), but a TCP session to them
// has no route, or goes to a gateway the camera cannot answer through. The TCP operations still
// run; the front ends name these devices so the user learns why they fail and that the network
// page (or `set-ip`) can move them into the adapter's subnet first.
namespace tandrel {

struct DeviceRoute {
    std::string ip;
    std::string mac;
    std::string adapterAddress;  // the adapter that reaches the device
};

// The devices whose address is in no subnet of the `local` addresses that are up, in their
// order. Devices without a valid address are left out.
// Each record's address and MAC with the adapter that heard it (`chosen` for a record that
// names none).
std::vector<DeviceRoute> routesOf(const std::vector<FoundDevice>& devices,
                                  const std::string& chosen);

std::vector<DeviceRoute> devicesOutsideSubnets(const std::vector<DeviceRoute>& devices,
                                               const std::vector<net::InterfaceAddress>& local);

inline constexpr const char* kOutsideSubnetOneAdapter = TANDREL_TEXT(
    "tandrel", "状态：%1不在网卡%2的网段内，TCP连接可能失败，请先在网络配置页修改其IP地址");
inline constexpr const char* kOutsideSubnetAdapters = TANDREL_TEXT(
    "tandrel", "状态：%1不在所用网卡的网段内，TCP连接可能失败，请先在网络配置页修改其IP地址");

// The status line (GUI) naming the devices per adapter; empty for no device.
UiText outsideSubnetStatusText(const std::vector<DeviceRoute>& outside,
                               const std::vector<net::InterfaceAddress>& local);

// One standard-error line per device (CLI), without the line break.
std::vector<std::string> outsideSubnetWarnings(const std::vector<DeviceRoute>& outside,
                                               const std::vector<net::InterfaceAddress>& local);

}  // namespace tandrel
