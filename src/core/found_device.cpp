#include "core/found_device.h"

#include <atomic>

namespace tandrel {

std::uint64_t newDeviceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

FoundDevice makeFoundDevice(const DeviceInfo& info, const Adapter& adapter) {
    return {info, adapter, newDeviceId()};
}

std::string adapterAddressOf(const FoundDevice& device, const std::string& chosen) {
    return device.adapter.address.empty() ? chosen : device.adapter.address;
}

}  // namespace tandrel
