/*
 * Runs one device search, on every adapter or on one adapter chosen by address, and turns the
 * result into found-device entries. search returns only this search's records. Under the mutex it
 * merges into m_heard each device an earlier search heard and this one did not, matched by MAC.
 * take empties that list for the window.
 */
#include "gui/bridge/SearchAgain.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "core/confirm/expectation.h"
#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"

namespace {

std::vector<tandrel::FoundDevice> searchOn(const std::string& choice,
                                           const std::atomic<bool>& stop) {
    std::vector<tandrel::FoundDevice> found;
    if (choice == tandrel::kAllAdapters) {
        const tandrel::SearchResult result = tandrel::runSearchAll(
            tandrel::adaptersForSearchAll(tandrel::listAdapters()), {}, &stop);
        // foundBy is read by index in step with devices; a device past its end gets a default
        // Adapter.
        for (std::size_t i = 0; i < result.devices.size(); ++i)
            found.push_back(tandrel::makeFoundDevice(result.devices[i], i < result.foundBy.size()
                                                                            ? result.foundBy[i]
                                                                            : tandrel::Adapter{}));
        return found;
    }
    const tandrel::Adapter adapter = tandrel::adapterWithAddress(choice);
    for (const tandrel::DeviceInfo& record : tandrel::runSearch(choice, {}, &stop).devices)
        found.push_back(tandrel::makeFoundDevice(record, adapter));
    return found;
}

}  // namespace

std::vector<tandrel::DeviceInfo> SearchAgain::search(const std::string& adapterChoice,
                                                     std::stop_token stop) {
    std::atomic<bool> stopped{false};
    // The search functions take an atomic flag, so the stop token is bridged to it by a callback
    // that sets the flag when a stop is requested. The callback is deregistered when onStop goes
    // out of scope at the end of this call.
    const std::stop_callback onStop(stop, [&stopped] { stopped = true; });
    std::vector<tandrel::FoundDevice> found = searchOn(adapterChoice, stopped);
    std::vector<tandrel::DeviceInfo> records;
    for (const tandrel::FoundDevice& device : found) records.push_back(device.info);

    const std::lock_guard lock(m_mutex);
    // A device an earlier search heard and this one did not keeps its earlier record.
    for (const tandrel::FoundDevice& earlier : m_heard) {
        const bool heardNow = std::any_of(found.begin(), found.end(), [&](const auto& device) {
            return tandrel::sameMac(device.info.mac(), earlier.info.mac());
        });
        if (!heardNow) found.push_back(earlier);
    }
    m_heard = std::move(found);
    return records;
}

std::vector<tandrel::FoundDevice> SearchAgain::take() {
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_heard, {});
}
