#pragma once

#include "core/translatable.h"

#include <array>
#include <string>

#include "protocol/device_info.h"

// Headers and row texts (UTF-8) of the device list and the selected list.
namespace tandrel {

inline constexpr int kDeviceListColumns = 10;
inline constexpr int kSelectedListColumns = 8;

using DeviceListRow = std::array<std::string, kDeviceListColumns>;
using SelectedListRow = std::array<std::string, kSelectedListColumns>;

const DeviceListRow& deviceListHeaders();
// The device list's extra last column while the adapter choice is "all": the adapter that
// found the device.
inline constexpr const char* kAdapterColumnHeader = TANDREL_TEXT("tandrel", "网卡");
const SelectedListRow& selectedListHeaders();

// Row `index` (0-based) of the device list: number, model, ip, mac, http port, service port,
// version, version date, serial, cloud id.
DeviceListRow deviceListRow(const DeviceInfo& device, int index);

// Row `index` of the selected list: number, model, ip, mac, version, version date, and the
// two result columns, empty.
SelectedListRow selectedListRow(const DeviceInfo& device, int index);

}  // namespace tandrel
