#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/search/adapter_list.h"
#include "protocol/device_info.h"

namespace tandrel {

// One answer of a search: the device record, the adapter that heard it (every later exchange
// with the device goes through that adapter, whatever the adapter choice shows by then), and an
// id that names this record alone. Rows of the lists and of a run hold the record itself, or
// its id: two records with one MAC, or one device heard at two addresses, stay two rows, each
// served at its own address.
struct FoundDevice {
    DeviceInfo info;
    Adapter adapter;
    std::uint64_t id = 0;
    // Another listed record answered with this MAC. A UDP command names its device by MAC and
    // every device with that MAC on the segment obeys it, so none is sent for this record;
    // session work still goes to the record's own address.
    bool sharedMac = false;

    bool operator==(const FoundDevice&) const = default;
};

// A record id that no other record of this program has had.
std::uint64_t newDeviceId();

FoundDevice makeFoundDevice(const DeviceInfo& info, const Adapter& adapter);

// Sets sharedMac on every record whose MAC (compared without case) another record has too.
void markSharedMacs(std::vector<FoundDevice>& devices);

// The address every exchange with the device binds to: the adapter that heard it, or `chosen`
// for a record that names none (one made by hand rather than by a search).
std::string adapterAddressOf(const FoundDevice& device, const std::string& chosen);

}  // namespace tandrel
