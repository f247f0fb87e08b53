#include "gui/bridge/SearchAgain.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "core/confirm/expectation.h"
#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"

namespace {

// The window's own search may still hold the discovery port when a run ends (a run may start
// while it is listening); the confirming search then waits for the port instead of reading
// every device as silent. The window's search ends within its own time bound.
constexpr auto kPortWait = std::chrono::seconds(30);
constexpr auto kPortRetry = std::chrono::milliseconds(200);

bool portTaken(const tandrel::SearchResult& result, bool allAdapters) {
    return allAdapters ? result.devices.empty() && !result.skipped.empty()
                       : result.status == tandrel::SearchStatus::BindError;
}

tandrel::SearchResult searchOnce(const std::string& choice, const std::atomic<bool>& stop) {
    if (choice == tandrel::kAllAdapters)
        return tandrel::runSearchAll(tandrel::adaptersForSearchAll(tandrel::listAdapters()), {},
                                     &stop);
    return tandrel::runSearch(choice, {}, &stop);
}

tandrel::SearchResult searchWhenPortFree(const std::string& choice, const std::atomic<bool>& stop) {
    const auto giveUp = std::chrono::steady_clock::now() + kPortWait;
    tandrel::SearchResult result = searchOnce(choice, stop);
    while (portTaken(result, choice == tandrel::kAllAdapters) && !stop &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(kPortRetry);
        result = searchOnce(choice, stop);
    }
    return result;
}

std::vector<tandrel::FoundDevice> searchOn(const std::string& choice,
                                           const std::atomic<bool>& stop) {
    const tandrel::SearchResult result = searchWhenPortFree(choice, stop);
    const bool all = choice == tandrel::kAllAdapters;
    const tandrel::Adapter single = all ? tandrel::Adapter{} : tandrel::adapterWithAddress(choice);
    std::vector<tandrel::FoundDevice> found;
    for (std::size_t i = 0; i < result.devices.size(); ++i)
        found.push_back(tandrel::makeFoundDevice(
            result.devices[i], all && i < result.foundBy.size() ? result.foundBy[i] : single));
    return found;
}

}  // namespace

std::vector<tandrel::DeviceInfo> SearchAgain::search(const std::string& adapterChoice,
                                                     std::stop_token stop) {
    std::atomic<bool> stopped{false};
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
