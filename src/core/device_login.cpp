/*
 * Opens a device session bound to the local interface of the adapter that heard the device. The
 * interface comes from the adapter's description, or from a lookup of which interface owns its
 * address.
 */
#include "core/device_login.h"

#include "protocol/net/interfaces.h"
#include "protocol/net/socket.h"

namespace tandrel {

LocalBinding localBindingOf(const FoundDevice& device) {
    const Adapter& adapter = device.adapter;
    const auto address = net::parseIpv4(adapter.address);
    // An unparsable address or the wildcard address gives an empty binding.
    if (!address || address->s_addr == htonl(INADDR_ANY)) return {};
    if (!adapter.description.empty()) return {adapter.description, adapter.address};
    const auto owner = net::interfaceOwning(*address);
    return {owner ? owner->name : std::string(), adapter.address};
}

ClientHandlePtr loginToDevice(const FoundDevice& device) {
    const DeviceInfo& info = device.info;
    return NetLib_Login(info.rawText(DeviceInfo::kIp), info.port(),
                        info.rawText(DeviceInfo::kNetmask), info.rawText(DeviceInfo::kGateway),
                        localBindingOf(device));
}

}  // namespace tandrel
