#pragma once

#include <optional>
#include <string>

#include "protocol/device_info.h"

// What one sent row must show when the devices are searched again after a run.
namespace tandrel {

// The values of a device record that a search shows and a run can change. An unset value is
// not looked at.
struct DeviceValues {
    std::optional<std::string> ip;
    std::optional<std::string> netmask;
    std::optional<std::string> gateway;
    std::optional<bool> dhcp;
    std::optional<std::string> serial;

    bool empty() const { return !ip && !netmask && !gateway && !dhcp && !serial; }
    bool operator==(const DeviceValues&) const = default;
};

// Every value the record shows.
DeviceValues valuesOf(const DeviceInfo& record);

struct Expectation {
    // The device the row was sent to; any spelling of the MAC (case, ':' or '-').
    std::string mac;
    // The values sent. None: the device only has to answer again (a reboot, a reset, the
    // time, whose effect the record does not show).
    DeviceValues sent;
    // The values the row's record showed before the run: a value found unchanged reads
    // "仍为" (still), any other value "为". May be left empty.
    DeviceValues before;

    bool answerOnly() const { return sent.empty(); }
    bool operator==(const Expectation&) const = default;
};

// A set-network request: the address (unless DHCP was switched on, which picks its own),
// mask, gateway and DHCP flag of the sent record.
Expectation expectNetwork(const DeviceInfo& before, const DeviceInfo& sent);
// A new serial number.
Expectation expectSerial(const DeviceInfo& before, const std::string& serial);
// A command whose effect the record does not show: the device must answer again.
Expectation expectAnswer(const DeviceInfo& device);

// The same device: the MACs compared without regard to case and separators.
bool sameMac(const std::string& a, const std::string& b);

}  // namespace tandrel
