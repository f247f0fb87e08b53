#pragma once

#include "protocol/device_info.h"
#include "protocol/netlib_tcp.h"

namespace tandrel {

// Opens a session to a discovered device at its ip and service port. The record's netmask text
// travels in the password slot and its gateway text in the user-name slot, as the devices
// expect their login; the texts go out as the GBK bytes the record holds.
ClientHandlePtr loginToDevice(const DeviceInfo& device);

}  // namespace tandrel
