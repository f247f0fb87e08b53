#include "core/search/adapter_list.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <memory>

#include "protocol/net/socket.h"

namespace tandrel {
namespace {

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};

struct Entry {
    Adapter adapter;
    bool loopback = false;
};

}  // namespace

std::vector<Adapter> listAdapters() {
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0) return {};
    const std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);

    std::vector<Entry> entries;
    for (const ifaddrs* item = list.get(); item; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET || !item->ifa_name) continue;
        const std::string name = item->ifa_name;
        const bool known = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.adapter.description == name;
        });
        if (known) continue;  // only the interface's first IPv4 address counts
        const auto* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
        entries.push_back(
            {{name, net::addressText(address->sin_addr)}, (item->ifa_flags & IFF_LOOPBACK) != 0});
    }
    std::stable_partition(entries.begin(), entries.end(),
                          [](const Entry& e) { return !e.loopback; });
    std::vector<Adapter> adapters;
    adapters.reserve(entries.size());
    for (auto& entry : entries) adapters.push_back(std::move(entry.adapter));
    return adapters;
}

}  // namespace tandrel
