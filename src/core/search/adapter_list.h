#pragma once

#include <string>
#include <vector>

namespace tandrel {

// A network adapter as the adapter choice lists it.
struct Adapter {
    std::string description;  // the interface name
    std::string address;      // its first IPv4 address, dotted
};

// Every interface with an IPv4 address, in the system's order, loopback interfaces last; so
// the first adapter is a real one where there is one. Empty when the system cannot list them.
std::vector<Adapter> listAdapters();

}  // namespace tandrel
