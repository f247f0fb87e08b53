/*
 * Tests that ParamRunQueue runs posted jobs one at a time in posting order, and that destroying
 * the queue requests stop through the running job's stop_token and drops jobs that have not
 * started. Gate and waitUntil limit every wait to five seconds, so a broken queue fails a test
 * instead of hanging it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/params/param_run_queue.h"

namespace tandrel {
namespace {

// A gate the test opens; a job waits on it (bounded, so a failing test never hangs).
class Gate {
  public:
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    // Returns false on timeout; the jobs here ignore the result, so a job blocked on a gate that
    // never opens still ends after five seconds.
    bool wait() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Polls the condition every millisecond and returns true once it holds, or false after five
// seconds.
bool waitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(ParamRunQueueTest, ASecondRunWaitsForTheFirst) {
    Gate gate;
    std::mutex mutex;
    std::vector<std::string> events;
    auto note = [&](const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
    };
    ParamRunQueue queue;
    queue.post([&](std::stop_token) {
        note("first begins");
        gate.wait();
        note("first ends");
    });
    queue.post([&](std::stop_token) { note("second"); });
    // Waiting for the first event means idle() is checked while the first job is known to be
    // running and the second is still queued.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(mutex);
        return !events.empty();
    }));
    EXPECT_FALSE(queue.idle());
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return queue.idle(); }));
    std::lock_guard lock(mutex);
    // "second" coming after "first ends" shows the second job did not start while the first was
    // blocked on the gate.
    EXPECT_EQ(events, (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST(ParamRunQueueTest, DestructionStopsTheRunningJobAndDropsTheWaitingOnes) {
    std::atomic<bool> started = false;
    std::atomic<bool> sawStop = false;
    std::atomic<bool> secondRan = false;
    {
        ParamRunQueue queue;
        queue.post([&](std::stop_token stop) {
            started = true;
            // Returns once stop is requested, or after five seconds; in the timeout case sawStop
            // ends up false.
            waitUntil([&] { return stop.stop_requested(); });
            sawStop = stop.stop_requested();
        });
        queue.post([&](std::stop_token) { secondRan = true; });
        ASSERT_TRUE(waitUntil([&] { return started.load(); }));
    }
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(secondRan);
}

}  // namespace
}  // namespace tandrel
