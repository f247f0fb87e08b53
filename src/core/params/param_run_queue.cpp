/*
 * Runs posted jobs one at a time on a single worker thread, in posting order. post appends under
 * the mutex and wakes the worker, which runs each job with the lock released. idle reads the queue
 * and the running flag under that same mutex, so it reports true only between jobs.
 */
#include "core/params/param_run_queue.h"

namespace tandrel {

ParamRunQueue::ParamRunQueue() : m_thread([this](std::stop_token stop) { work(stop); }) {}

ParamRunQueue::~ParamRunQueue() {
    m_thread.request_stop();
    if (m_thread.joinable()) m_thread.join();
}

void ParamRunQueue::post(Job job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool ParamRunQueue::idle() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.empty() && !m_running;
}

void ParamRunQueue::work(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); }) && !stop.stop_requested()) {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job(stop);
        // Frees the job's captures before the lock is retaken and the running flag cleared, so
        // idle cannot report true while they still exist.
        job = nullptr;
        lock.lock();
        m_running = false;
    }
}

}  // namespace tandrel
