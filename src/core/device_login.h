#pragma once

#include "core/found_device.h"
#include "protocol/device_info.h"
#include "protocol/local_binding.h"
#include "protocol/netlib_tcp.h"

namespace tandrel {

// Where connections to the device are tied on this side: the interface of the adapter that
// heard it (looked up by the adapter's address where the record names no interface). Empty
// for a record without an adapter, or one heard on the wildcard address.
LocalBinding localBindingOf(const FoundDevice& device);

// Opens a session to a discovered device at its ip and service port, through the adapter
// that heard it. The record's netmask text travels in the password slot and its gateway text
// in the user-name slot, as the devices expect their login; the texts go out as the GBK bytes
// the record holds.
ClientHandlePtr loginToDevice(const FoundDevice& device);

}  // namespace tandrel
