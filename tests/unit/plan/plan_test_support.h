/*
 * Builds found devices in memory for the plan and record tests, from a MAC and an address plus a
 * serial, mask and gateway that have defaults.
 */
#pragma once

#include <string>
#include <vector>

#include "core/found_device.h"

// Found devices made in memory for the plan and record tests.
namespace tandrel::test {

inline FoundDevice planDevice(const std::string& mac, const std::string& ip,
                              const std::string& serial = "SN-0001",
                              const std::string& mask = "255.255.255.0",
                              const std::string& gateway = "192.168.1.1") {
    DeviceInfo record;
    record.setText(DeviceInfo::kMac, mac);
    record.setText(DeviceInfo::kIp, ip);
    record.setText(DeviceInfo::kSerial, serial);
    record.setText(DeviceInfo::kNetmask, mask);
    record.setText(DeviceInfo::kGateway, gateway);
    // An empty Adapter is enough here, since these tests only read the record's text fields.
    return makeFoundDevice(record, Adapter{});
}

}  // namespace tandrel::test
