/*
 * Finds devices whose address lies in no subnet of an up local adapter, and phrases them for the
 * GUI status line and for CLI warnings. routesOf pairs each record with the address of the adapter
 * that reaches it. devicesOutsideSubnets filters those routes. The two text builders name an
 * adapter by interface and prefix when its address belongs to this host.
 */
#include "core/search/outside_subnet.h"

#include <algorithm>

#include "protocol/net/socket.h"

namespace tandrel {
namespace {

// "eth0 (10.20.0.5/24)" for an adapter address of this host, else the address itself.
std::string adapterText(const std::string& address,
                        const std::vector<net::InterfaceAddress>& local) {
    // An address that does not parse matches no entry and is returned as given.
    const auto parsed = net::parseIpv4(address);
    for (const net::InterfaceAddress& entry : local) {
        if (parsed && entry.address.s_addr == parsed->s_addr)
            return entry.name + " (" + address + "/" +
                   std::to_string(net::prefixLength(entry.netmask)) + ")";
    }
    return address;
}

}  // namespace

std::vector<DeviceRoute> devicesOutsideSubnets(const std::vector<DeviceRoute>& devices,
                                               const std::vector<net::InterfaceAddress>& local) {
    std::vector<DeviceRoute> outside;
    for (const DeviceRoute& device : devices) {
        const auto address = net::parseIpv4(device.ip);
        // A device whose address does not parse is dropped, not reported as outside.
        if (!address) continue;
        const bool reachable =
            std::any_of(local.begin(), local.end(), [&](const net::InterfaceAddress& entry) {
                // Only up entries count, so a device inside the subnet of a down adapter alone is
                // listed as outside.
                return entry.up && net::inSubnet(entry, *address);
            });
        if (!reachable) outside.push_back(device);
    }
    return outside;
}

UiText outsideSubnetStatusText(const std::vector<DeviceRoute>& outside,
                               const std::vector<net::InterfaceAddress>& local) {
    if (outside.empty()) return {};
    std::vector<std::string> adapters;
    // Collects the distinct adapter addresses, in order of first appearance among the devices.
    for (const DeviceRoute& device : outside)
        if (std::find(adapters.begin(), adapters.end(), device.adapterAddress) == adapters.end())
            adapters.push_back(device.adapterAddress);
    // The addresses per adapter; the adapter is named in the text itself when there is one.
    std::string groups;
    for (const std::string& adapter : adapters) {
        std::string devices;
        for (const DeviceRoute& device : outside) {
            if (device.adapterAddress != adapter) continue;
            if (!devices.empty()) devices += ", ";
            devices += device.ip;
        }
        if (adapters.size() == 1)
            return UiText(kOutsideSubnetOneAdapter, {devices, adapterText(adapter, local)});
        if (!groups.empty()) groups += "; ";
        // With several adapters, the groups are joined by "; ", each list followed by its adapter
        // in parentheses.
        groups += devices + " (" + adapterText(adapter, local) + ")";
    }
    return UiText(kOutsideSubnetAdapters, {groups});
}

std::vector<std::string> outsideSubnetWarnings(const std::vector<DeviceRoute>& outside,
                                               const std::vector<net::InterfaceAddress>& local) {
    std::vector<std::string> lines;
    for (const DeviceRoute& device : outside)
        lines.push_back("tandrel-cli: " + device.ip + " (" + device.mac +
                        ") is outside the subnet of adapter " +
                        adapterText(device.adapterAddress, local) +
                        ", so its TCP session will likely fail: set its address first with set-ip");
    return lines;
}

std::vector<DeviceRoute> routesOf(const std::vector<FoundDevice>& devices,
                                  const std::string& chosen) {
    std::vector<DeviceRoute> routes;
    routes.reserve(devices.size());
    for (const FoundDevice& device : devices)
        routes.push_back({device.info.ip(), device.info.mac(), adapterAddressOf(device, chosen)});
    return routes;
}

}  // namespace tandrel
