#include <mutex>

#include "protocol/netlib_udp.h"

namespace tandrel {
namespace {

// The chosen adapter's address. Written by the front end when the adapter changes and read by
// the JSON exchanges, possibly on another thread, hence the lock.
std::mutex addressMutex;
std::string currentAddress = "0.0.0.0";

}  // namespace

int NetLib_Startup() {
    setLocalAddress("0.0.0.0");
    return kNetLibOk;
}

std::string localAddress() {
    std::lock_guard lock(addressMutex);
    return currentAddress;
}

void setLocalAddress(std::string_view address) {
    std::lock_guard lock(addressMutex);
    currentAddress = std::string(address.substr(0, kLocalAddressMaxLength));
}

}  // namespace tandrel
