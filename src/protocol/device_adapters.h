#pragma once

#include <string>
#include <string_view>

// The adapter choice "all": one search over every adapter at once, after which every exchange
// with a device goes through the adapter that found it. The front ends record the finder of
// each device here as the search reports it; the UDP operations look it up by the MAC text
// they already carry, so the pages and dialogs pass "all" on like any adapter address.
namespace tandrel {

inline constexpr std::string_view kAllAdapters = "all";

// Forgets every device's adapter (a new search starts). Thread-safe, like the functions below.
void clearDeviceAdapters();

// Records that the adapter at `adapterAddress` found the device with this MAC text. The first
// adapter to report a MAC keeps it: the device list looks records up by MAC and takes the
// first, so the exchanges go where that record came from.
void rememberDeviceAdapter(std::string_view mac, std::string_view adapterAddress);

// The address an exchange with the device `mac` binds to when the chosen adapter is `adapter`:
// `adapter` itself, or with kAllAdapters the adapter that found the device (empty when none
// did, which no socket binds to).
std::string adapterForDevice(std::string_view adapter, std::string_view mac);

}  // namespace tandrel
