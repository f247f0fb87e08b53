#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/device_info.h"

namespace tandrel {

inline constexpr int kMaxNewDevices = 512;

enum class SearchStatus {
    Finished,   // 3 s without a datagram, or the 512th new device
    BindError,  // "socket bind error": no socket, or the address could not be bound
    Stopped,    // the caller's stop flag was raised
};

struct SearchResult {
    SearchStatus status = SearchStatus::Finished;
    std::vector<DeviceInfo> devices;  // in discovery order, duplicates dropped
    int systemError = 0;              // with BindError: the system's error number (errno)
};

// Called on the searching thread for every new record, with its index in discovery order.
using NewDeviceCallback = std::function<void(const DeviceInfo& device, int index)>;

// Runs one device search from bindAddress:23452: three discovery broadcasts 100 ms apart, then
// every datagram until none has arrived for 3 s or 512 new devices were listed. A datagram is
// taken when its size is 16 + dataLen with dataLen <= 472; it is a duplicate of a listed
// device when the raw bytes of the first 18 MAC bytes and all 16 IP bytes match. The stop flag
// is polled while waiting and lets a closing window abandon the search early.
SearchResult runSearch(const std::string& bindAddress, const NewDeviceCallback& onNewDevice = {},
                       const std::atomic<bool>* stop = nullptr);

// The record carried by a discovery answer of `size` bytes, or nullopt when the answer is not
// acceptable: the size must be 16 + dataLen with dataLen <= 472; cmd and result are not
// looked at. A shorter payload leaves the record's tail zero.
std::optional<DeviceInfo> acceptDiscoveryReply(const std::uint8_t* datagram, long size);

// The message the front ends show for SearchStatus::BindError.
inline constexpr const char* kSearchBindErrorText = "socket bind error";

}  // namespace tandrel
