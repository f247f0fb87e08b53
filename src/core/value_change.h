#pragma once

#include <string>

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

}  // namespace tandrel
