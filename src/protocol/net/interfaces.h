#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>
#include <vector>

namespace tandrel::net {

// One IPv4 address of a network interface.
struct InterfaceAddress {
    std::string name;  // the interface name
    in_addr address{};
    in_addr netmask{};
    bool up = false;  // administratively up
    bool loopback = false;
};

// Every IPv4 address of every interface, in the system's order (an interface's addresses in
// the order they were added). Empty when the system cannot list them.
std::vector<InterfaceAddress> interfaceAddresses();

// True when `address` lies in the subnet of `entry` (its address under its netmask).
bool inSubnet(const InterfaceAddress& entry, in_addr address);

// Prefix length of a netmask: 255.255.255.0 gives 24. A mask with holes counts its set bits.
int prefixLength(in_addr netmask);

// The interface that owns `address`: the one carrying it, or a loopback interface whose subnet
// holds it (every address of the loopback's subnet is local, though only one is listed).
// nullopt when the address is not this host's.
std::optional<InterfaceAddress> interfaceOwning(in_addr address);

}  // namespace tandrel::net
