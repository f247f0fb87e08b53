/*
 * Creates search records with ids unique in the process, and flags records whose MAC another
 * listed record shares, so that UDP commands, which name devices by MAC, can skip them.
 */
#include "core/found_device.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>

namespace tandrel {

std::uint64_t newDeviceId() {
    static std::atomic<std::uint64_t> next{1};
    // The atomic counter starts at 1, so id 0, the field's default, is never handed out.
    return next++;
}

FoundDevice makeFoundDevice(const DeviceInfo& info, const Adapter& adapter) {
    return {info, adapter, newDeviceId()};
}

void markSharedMacs(std::vector<FoundDevice>& devices) {
    std::map<std::string, int> holders;
    const auto key = [](const FoundDevice& device) {
        std::string mac = device.info.mac();
        std::transform(mac.begin(), mac.end(), mac.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return mac;
    };
    // MACs are compared only after lowering case; separators are kept, so "AA:BB" and "aa-bb"
    // count as different.
    for (const FoundDevice& device : devices) ++holders[key(device)];
    for (FoundDevice& device : devices) device.sharedMac = holders[key(device)] > 1;
}

std::string adapterAddressOf(const FoundDevice& device, const std::string& chosen) {
    return device.adapter.address.empty() ? chosen : device.adapter.address;
}

}  // namespace tandrel
