/*
 * Lists the host's IPv4 interface addresses with getifaddrs and finds the interface owning a given
 * address. interfaceOwning prefers an exact address match, and only then a loopback whose subnet
 * holds the address.
 */
#include "protocol/net/interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <bit>
#include <memory>

namespace tandrel::net {
namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};

in_addr ipv4Of(const sockaddr* address) {
    if (!address || address->sa_family != AF_INET) return in_addr{};
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
}

}  // namespace

std::vector<InterfaceAddress> interfaceAddresses() {
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0) return {};
    // The list is freed on every return path by the deleter.
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    std::vector<InterfaceAddress> entries;
    for (const ifaddrs* item = list.get(); item; item = item->ifa_next) {
        // Entries with no IPv4 address or no name are skipped, so ipv4Of sees only AF_INET
        // addresses here.
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET || !item->ifa_name) continue;
        entries.push_back({item->ifa_name, ipv4Of(item->ifa_addr), ipv4Of(item->ifa_netmask),
                           (item->ifa_flags & IFF_UP) != 0, (item->ifa_flags & IFF_LOOPBACK) != 0});
    }
    return entries;
}

bool inSubnet(const InterfaceAddress& entry, in_addr address) {
    const in_addr_t mask = entry.netmask.s_addr;
    return (entry.address.s_addr & mask) == (address.s_addr & mask);
}

int prefixLength(in_addr netmask) {
    return std::popcount(static_cast<std::uint32_t>(netmask.s_addr));
}

std::optional<InterfaceAddress> interfaceOwning(in_addr address) {
    const auto entries = interfaceAddresses();
    for (const InterfaceAddress& entry : entries)
        if (entry.address.s_addr == address.s_addr) return entry;
    for (const InterfaceAddress& entry : entries)
        if (entry.loopback && inSubnet(entry, address)) return entry;
    return std::nullopt;
}

}  // namespace tandrel::net
