#include "core/params/param_run_queue.h"

namespace tandrel {

ParamRunQueue::ParamRunQueue() : thread_([this](std::stop_token stop) { work(stop); }) {}

ParamRunQueue::~ParamRunQueue() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void ParamRunQueue::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool ParamRunQueue::idle() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && !running_;
}

void ParamRunQueue::work(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return !jobs_.empty(); }) && !stop.stop_requested()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job(stop);
        job = nullptr;
        lock.lock();
        running_ = false;
    }
}

}  // namespace tandrel
