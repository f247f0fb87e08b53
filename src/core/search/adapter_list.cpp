/*
 * Builds the adapter list from the system's interface addresses, one entry per interface name.
 * From that list it derives the adapters for an all-adapter search, display labels and a lookup by
 * address.
 */
#include "core/search/adapter_list.h"

#include <algorithm>

#include "protocol/net/interfaces.h"
#include "protocol/net/socket.h"

namespace tandrel {

std::vector<Adapter> listAdapters() {
    std::vector<Adapter> adapters;
    for (const net::InterfaceAddress& entry : net::interfaceAddresses()) {
        const bool known = std::any_of(adapters.begin(), adapters.end(), [&](const Adapter& a) {
            return a.description == entry.name;
        });
        if (known) continue;  // only the interface's first IPv4 address counts
        adapters.push_back({entry.name, net::addressText(entry.address), entry.up, entry.loopback});
    }
    // stable_partition keeps the system order within each part, so only loopbacks move, to the
    // end.
    std::stable_partition(adapters.begin(), adapters.end(),
                          [](const Adapter& a) { return !a.loopback; });
    return adapters;
}

std::vector<Adapter> adaptersForSearchAll(const std::vector<Adapter>& adapters) {
    std::vector<Adapter> chosen;
    for (const Adapter& adapter : adapters)
        if (adapter.up && !adapter.loopback) chosen.push_back(adapter);
    // Up loopbacks are used only when no up non-loopback exists; the result is empty when nothing
    // is up.
    if (!chosen.empty()) return chosen;
    for (const Adapter& adapter : adapters)
        if (adapter.up) chosen.push_back(adapter);
    return chosen;
}

std::string adapterLabel(const Adapter& adapter) {
    return adapter.description + " (" + adapter.address + ")";
}

Adapter adapterWithAddress(const std::string& address) {
    for (const Adapter& adapter : listAdapters())
        if (adapter.address == address) return adapter;
    // For an address that is not listed, the name stays empty and up and loopback keep their
    // defaults, true and false.
    return Adapter{{}, address};
}

}  // namespace tandrel
