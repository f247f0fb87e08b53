/*
 * Builds what a second search must show for a row. valuesOf copies every comparable field of a
 * record, the expect functions put the changed values in `sent` and the row's earlier record in
 * `before`, and sameMac matches a heard record to a row by the MAC's hex digits alone.
 */
#include "core/confirm/expectation.h"

#include <cctype>

namespace tandrel {
namespace {

// The MAC's hexadecimal digits in lower case; separators and anything else dropped.
std::string macDigits(const std::string& mac) {
    std::string digits;
    for (const char c : mac) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digits;
}

}  // namespace

DeviceValues valuesOf(const DeviceInfo& record) {
    return {record.ip(), record.netmask(), record.gateway(), record.dhcp() != 0, record.serial()};
}

Expectation expectNetwork(const DeviceInfo& before, const DeviceInfo& sent) {
    Expectation expected{sent.mac(), {}, valuesOf(before)};
    const bool dhcp = sent.dhcp() != 0;
    if (!dhcp) expected.sent.ip = sent.ip();
    expected.sent.netmask = sent.netmask();
    expected.sent.gateway = sent.gateway();
    expected.sent.dhcp = dhcp;
    return expected;
}

Expectation expectSerial(const DeviceInfo& before, const std::string& serial) {
    Expectation expected{before.mac(), {}, valuesOf(before)};
    expected.sent.serial = serial;
    return expected;
}

Expectation expectAnswer(const DeviceInfo& device) {
    return {device.mac(), {}, valuesOf(device)};
}

bool sameMac(const std::string& a, const std::string& b) {
    const std::string digits = macDigits(a);
    // A MAC with no hex digits matches nothing, not even another such MAC; "AA:BB" and "aa-bb"
    // both reduce to "aabb" and match.
    return !digits.empty() && digits == macDigits(b);
}

}  // namespace tandrel
