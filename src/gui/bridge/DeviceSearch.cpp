/*
 * Runs one search at a time on a worker thread, on a single adapter or across the adapters chosen
 * for "all". Each found device and the search's end are posted to the owning thread. Every posted
 * call carries the generation its search started with, and it is dropped once abandon() has bumped
 * that generation. m_running guards start(); onThreadDone or abandon() clears it after joining.
 */
#include "gui/bridge/DeviceSearch.h"

#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"

namespace {

tandrel::SearchResult searchOn(const std::string& bindAddress,
                               const tandrel::FoundDeviceCallback& handOver,
                               const std::atomic<bool>* stop) {
    // For kAllAdapters, the adapters chosen from the listed ones are searched together. Otherwise
    // the single-adapter search is wrapped so that each record is paired with the adapter that
    // owns bindAddress.
    if (bindAddress == tandrel::kAllAdapters)
        return tandrel::runSearchAll(tandrel::adaptersForSearchAll(tandrel::listAdapters()),
                                     handOver, stop);
    const tandrel::Adapter adapter = tandrel::adapterWithAddress(bindAddress);
    return tandrel::runSearch(
        bindAddress,
        [&](const tandrel::DeviceInfo& record, int index) { handOver(record, index, adapter); },
        stop);
}

}  // namespace

DeviceSearch::DeviceSearch(QObject* parent) : QObject(parent) {}

DeviceSearch::~DeviceSearch() {
    if (m_stop) m_stop->store(true, std::memory_order_release);
    if (m_thread.joinable()) m_thread.join();
}

bool DeviceSearch::start(const std::string& bindAddress) {
    if (m_running) return false;
    if (m_thread.joinable()) m_thread.join();
    m_running = true;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([this, bindAddress, stop = m_stop, generation = m_generation] {
        const tandrel::FoundDeviceCallback handOver = [this, generation](
                                                          const tandrel::DeviceInfo& record, int,
                                                          const tandrel::Adapter& adapter) {
            const tandrel::FoundDevice device = tandrel::makeFoundDevice(record, adapter);
            QMetaObject::invokeMethod(
                this,
                [this, device, generation] {
                    // The comparison runs on this object's thread, the same thread on which
                    // abandon() changes m_generation.
                    if (generation == m_generation) emit deviceFound(device);
                },
                Qt::QueuedConnection);
        };
        const tandrel::SearchResult result = searchOn(bindAddress, handOver, stop.get());
        const bool bindFailed = result.status == tandrel::SearchStatus::BindError;
        QStringList skipped;
        // Skipped adapters are turned into their labels before the queued call.
        for (const tandrel::Adapter& adapter : result.skipped)
            skipped << QString::fromStdString(tandrel::adapterLabel(adapter));
        QMetaObject::invokeMethod(
            this,
            [this, bindFailed, skipped, end = result.end, generation] {
                if (generation == m_generation) onThreadDone(bindFailed, skipped, end);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void DeviceSearch::abandon() {
    if (!m_running) return;
    m_stop->store(true, std::memory_order_release);
    if (m_thread.joinable()) m_thread.join();
    // The bump comes after the join, so every call the old thread queued is already stale when it
    // runs.
    ++m_generation;
    m_running = false;
}

void DeviceSearch::onThreadDone(bool bindFailed, const QStringList& skipped,
                                tandrel::SearchEnd end) {
    if (m_thread.joinable()) m_thread.join();
    m_running = false;
    emit finished(bindFailed, skipped, end);
}
