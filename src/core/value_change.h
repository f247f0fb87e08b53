#pragma once

#include <string>
#include <vector>

// One value a run changes on a device, as texts: the field's stable ASCII key ("ip", "mask",
// "gateway", "dhcp", "serial", or a parameter's key), the value before and the value sent.
// An empty old value is one the tool did not read.
namespace tandrel {

struct ValueChange {
    std::string field;
    std::string oldValue;
    std::string newValue;

    bool operator==(const ValueChange&) const = default;
};

// The changes as one cell: "ip: 192.168.1.5 → 192.168.1.20; mirror: → 启用" (an old value
// not read is left out).
std::string changesText(const std::vector<ValueChange>& changes);

}  // namespace tandrel
