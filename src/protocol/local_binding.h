#pragma once

#include <string>

namespace tandrel {

// Where the tool's end of a TCP connection to a device is tied: the adapter that heard the
// device. On Linux a source address alone does not choose the adapter a connection leaves
// through (the routing table does), so with one device address behind two adapters both
// connections would take the first route; tying the socket to the interface does choose it.
struct LocalBinding {
    std::string interfaceName;  // empty: the routing table decides
    std::string address;        // the adapter's address, bound where the interface is refused

    bool empty() const { return interfaceName.empty() && address.empty(); }
};

// Ties a TCP socket to `binding` before it connects: to the interface (SO_BINDTODEVICE), or,
// where the system keeps that to privileged users, to the adapter's address. True for an
// empty binding; false when the interface is gone or the address is not this host's.
bool bindLocal(int fd, const LocalBinding& binding);

}  // namespace tandrel
