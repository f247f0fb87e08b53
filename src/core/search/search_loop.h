#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/search/adapter_list.h"
#include "protocol/device_info.h"

namespace tandrel {

inline constexpr int kMaxNewDevices = 512;

// A search that ends on its own: the overall bound holds even while a peer keeps sending now
// and then (each datagram would otherwise start the 3 s wait afresh).
inline constexpr std::chrono::seconds kSearchTimeBound{15};

enum class SearchStatus {
    Finished,   // 3 s without a datagram, the 512th new device, or the time bound
    BindError,  // "socket bind error": no socket, or the address could not be bound
    Stopped,    // the caller's stop flag was raised
};

// Why a finished search ended: the front ends say so when it was not the quiet end, since
// devices may then have answered that are not listed.
enum class SearchEnd {
    Quiet,        // 3 s without a datagram (or stopped, or not started)
    DeviceLimit,  // the 512th new device
    TimeBound,    // kSearchTimeBound after the first request
};

struct SearchResult {
    SearchStatus status = SearchStatus::Finished;
    std::vector<DeviceInfo> devices;  // in discovery order, duplicates dropped
    std::vector<Adapter> foundBy;     // for each device, the adapter that heard it first
    std::vector<Adapter> skipped;     // adapters whose port could not be bound
    int systemError = 0;              // with BindError: the system's error number (errno)
    SearchEnd end = SearchEnd::Quiet;
};

// Called on the searching thread for every new record, with its index in discovery order.
using NewDeviceCallback = std::function<void(const DeviceInfo& device, int index)>;
// The same for a search over several adapters, with the adapter that heard the record.
using FoundDeviceCallback =
    std::function<void(const DeviceInfo& device, int index, const Adapter& adapter)>;

// Runs one device search from bindAddress:23452: three discovery broadcasts 100 ms apart, then
// every datagram until none has arrived for 3 s, 512 new devices were listed, or the time
// bound passed. A datagram is
// taken when its size is 16 + dataLen with dataLen <= 472; it is a duplicate of a listed
// device when the raw bytes of the first 18 MAC bytes and all 16 IP bytes match. The stop flag
// is polled while waiting and lets a closing window abandon the search early.
SearchResult runSearch(const std::string& bindAddress, const NewDeviceCallback& onNewDevice = {},
                       const std::atomic<bool>* stop = nullptr);

// One search over several adapters at once (the adapter choice "all"): the requests leave
// through each adapter, and the answers of all of them count together, so the search ends 3 s
// after the last datagram on any adapter. A device heard on two adapters (both on one segment)
// is listed once, with the adapter that heard it first. An adapter whose port cannot be bound
// is skipped and reported; BindError only when none can be bound.
SearchResult runSearchAll(const std::vector<Adapter>& adapters,
                          const FoundDeviceCallback& onNewDevice = {},
                          const std::atomic<bool>* stop = nullptr);

// The record carried by a discovery answer of `size` bytes, or nullopt when the answer is not
// acceptable: the size must be 16 + dataLen with dataLen <= 472; cmd and result are not
// looked at. A shorter payload leaves the record's tail zero.
std::optional<DeviceInfo> acceptDiscoveryReply(const std::uint8_t* datagram, long size);

// The message the front ends show for SearchStatus::BindError.
inline constexpr const char* kSearchBindErrorText = "socket bind error";

}  // namespace tandrel
