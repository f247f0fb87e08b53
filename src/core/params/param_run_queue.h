#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace tandrel {

// One worker thread that runs parameter runs one after the other, in the order they were
// posted. A second click while a run works therefore waits for it: a query clicked after a
// set reads what the set wrote, a device never holds two of our sessions at once, and a
// row's status comes from one run at a time.
class ParamRunQueue {
  public:
    using Job = std::function<void(std::stop_token)>;

    ParamRunQueue();
    // Asks the running job to stop before its next row, drops the waiting ones and joins.
    ~ParamRunQueue();
    ParamRunQueue(const ParamRunQueue&) = delete;
    ParamRunQueue& operator=(const ParamRunQueue&) = delete;

    void post(Job job);
    // True when no job runs or waits.
    bool idle() const;

  private:
    void work(std::stop_token stop);

    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Job> m_jobs;
    bool m_running = false;
    std::jthread m_thread;  // last: stopped and joined before the members above go away
};

}  // namespace tandrel
