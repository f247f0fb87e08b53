/*
 * Runs one search at a time on a worker thread and passes each record, and then the search's end,
 * back to this object's thread by queued calls. start() refuses while the running mark is set.
 * onThreadDone joins the finished thread, clears the mark and emits finished. The destructor
 * raises the stop flag and joins.
 */
#include "gui/app/DeviceSearch.h"

#include "core/search/search_loop.h"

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
    // The thread holds its own copy of the stop flag's shared pointer, so the flag outlives any
    // later reassignment of m_stop.
    m_thread = std::thread([this, bindAddress, stop = m_stop] {
        const auto handOver = [this](const tandrel::DeviceInfo& record, int) {
            QMetaObject::invokeMethod(
                this, [this, record] { emit deviceFound(record); }, Qt::QueuedConnection);
        };
        const tandrel::SearchResult result = tandrel::runSearch(bindAddress, handOver, stop.get());
        const bool bindFailed = result.status == tandrel::SearchStatus::BindError;
        QMetaObject::invokeMethod(
            this, [this, bindFailed] { onThreadDone(bindFailed); }, Qt::QueuedConnection);
    });
    return true;
}

void DeviceSearch::onThreadDone(bool bindFailed) {
    if (m_thread.joinable()) m_thread.join();
    m_running = false;
    emit finished(bindFailed);
}
