/*
 * Wraps a repeat search as a callable that keeps the adapter and the stop token, turning the token
 * into the atomic flag the search polls; "all" searches the adapters an all-adapter search would
 * pick now.
 */
#include "core/search/search_again.h"

#include <atomic>

#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"

namespace tandrel {

ConfirmSearch searchAgainOn(std::string adapterAddress, std::stop_token stop) {
    return [adapter = std::move(adapterAddress), stop] {
        std::atomic<bool> stopped{false};
        // The callback exists only while the search runs, so a stop request after it returns
        // touches nothing.
        const std::stop_callback onStop(stop, [&stopped] { stopped = true; });
        const SearchResult result =
            adapter == kAllAdapters
                ? runSearchAll(adaptersForSearchAll(listAdapters()), {}, &stopped)
                : runSearch(adapter, {}, &stopped);
        return result.devices;
    };
}

}  // namespace tandrel
