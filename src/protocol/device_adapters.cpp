/*
 * A single process-wide table maps MAC text to the adapter that found the device, guarded by one
 * mutex. A new search clears it, search results fill it, and adapterForDevice reads it only when
 * the chosen adapter is kAllAdapters.
 */
#include "protocol/device_adapters.h"

#include <map>
#include <mutex>

namespace tandrel {
namespace {

std::mutex tableMutex;
std::map<std::string, std::string, std::less<>> adapterByMac;

}  // namespace

void clearDeviceAdapters() {
    std::lock_guard lock(tableMutex);
    adapterByMac.clear();
}

void rememberDeviceAdapter(std::string_view mac, std::string_view adapterAddress) {
    std::lock_guard lock(tableMutex);
    // emplace leaves an existing entry unchanged, which is what keeps the first adapter to report
    // a MAC.
    adapterByMac.emplace(std::string(mac), std::string(adapterAddress));
}

std::string adapterForDevice(std::string_view adapter, std::string_view mac) {
    // Any other choice is returned as it is, without taking the lock.
    if (adapter != kAllAdapters) return std::string(adapter);
    std::lock_guard lock(tableMutex);
    const auto found = adapterByMac.find(mac);
    return found != adapterByMac.end() ? found->second : std::string();
}

}  // namespace tandrel
