#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/found_device.h"
#include "core/search/search_loop.h"

// One device search at a time on a thread of its own, on one adapter or, for the address
// "all", on every adapter that is up. Every new record and the end of the search are handed to
// the thread that owns this object (the UI thread) by queued calls; once this object is gone
// nothing more arrives. Destroying it stops a running search and waits for
// the thread, which notices the stop within a fraction of a second.
class DeviceSearch : public QObject {
    Q_OBJECT
  public:
    explicit DeviceSearch(QObject* parent = nullptr);
    ~DeviceSearch() override;

    bool isRunning() const { return m_running; }
    // Starts a search bound to bindAddress; false while one is running.
    bool start(const std::string& bindAddress);
    // Ends a running search at once: nothing more of it arrives, not even its end.
    void abandon();

  signals:
    // A new record, with the adapter that heard it.
    void deviceFound(const tandrel::FoundDevice& device);
    // bindFailed: no adapter could be bound ("socket bind error"). skipped: adapters of a
    // search over all of them that could not be bound and were left out. end: whether the
    // device limit or the time bound ended the search before the network went quiet.
    void finished(bool bindFailed, const QStringList& skipped, tandrel::SearchEnd end);

  private:
    void onThreadDone(bool bindFailed, const QStringList& skipped, tandrel::SearchEnd end);

    bool m_running = false;     // the search-running mark; UI thread only
    unsigned m_generation = 0;  // bumped by abandon(); hand-overs of older searches are dropped
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_stop;
};
