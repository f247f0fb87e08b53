#pragma once

#include "core/translatable.h"

#include <string>
#include <string_view>
#include <vector>

namespace tandrel {

// A network adapter as the adapter choice lists it.
struct Adapter {
    std::string description;  // the interface name
    std::string address;      // its first IPv4 address, dotted
    bool up = true;           // administratively up
    bool loopback = false;

    bool operator==(const Adapter&) const = default;
};

// Every interface with an IPv4 address, in the system's order, loopback interfaces last; so
// the first adapter is a real one where there is one. Empty when the system cannot list them.
std::vector<Adapter> listAdapters();

// The adapters a search over every adapter uses: each one that is up, the loopback only when
// no other is (it answers nothing a real segment would, yet it is the only one inside a test
// namespace).
std::vector<Adapter> adaptersForSearchAll(const std::vector<Adapter>& adapters);

// The listed adapter with this address (its interface name filled in), or one with the
// address alone when none is listed.
Adapter adapterWithAddress(const std::string& address);

// How the adapter box and the device list's 网卡 column name an adapter: "eth0 (10.20.0.5)".
std::string adapterLabel(const Adapter& adapter);

// The adapter choice that searches every adapter at once; each device is then reached through
// the adapter that found it (FoundDevice::adapter).
inline constexpr std::string_view kAllAdapters = "all";

// The adapter box's first entry, which searches every adapter at once.
inline constexpr const char* kAllAdaptersText = TANDREL_TEXT("tandrel", "全部网卡");

}  // namespace tandrel
