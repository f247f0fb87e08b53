/*
 * Runs a per-row callback over a run's rows, either in order on the calling thread or on a pool of
 * threads. The threads claim whole device groups from a shared atomic counter, so rows that reach
 * one address and port share one thread. A false return raises a shared flag that every worker
 * checks before its next row.
 */
#include "core/run_workers.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

namespace tandrel {
namespace {

// The rows grouped by the device they reach, groups in the order of their first row.
std::vector<std::vector<int>> deviceGroups(const SelectedRows& rows) {
    std::vector<std::vector<int>> groups;
    std::map<std::string, std::size_t> groupOf;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const std::optional<FoundDevice> device = rows.device(row);
        const std::string target =
            device ? device->info.ip() + ":" + std::to_string(device->info.port())
                   : "row " + std::to_string(row);
        const auto [it, added] = groupOf.try_emplace(target, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(row);
    }
    return groups;
}

}  // namespace

int clampRunJobs(int jobs) {
    return std::clamp(jobs, 1, kMaxRunJobs);
}

void serveRows(const SelectedRows& rows, int jobs, const std::function<bool(int row)>& serve,
               std::stop_token stop) {
    jobs = clampRunJobs(jobs);
    if (jobs == 1) {
        for (int row = 0; row < rows.rowCount(); ++row)
            if (stop.stop_requested() || !serve(row)) return;
        return;
    }
    const std::vector<std::vector<int>> groups = deviceGroups(rows);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ended{false};
    const auto work = [&] {
        // Each pass claims the next unclaimed group index; a worker stops once the counter passes
        // the group count.
        for (std::size_t group = next++; group < groups.size(); group = next++) {
            for (const int row : groups[group]) {
                if (ended || stop.stop_requested()) return;
                if (!serve(row)) ended = true;
            }
        }
    };
    std::vector<std::jthread> workers;
    const std::size_t wanted = std::min(groups.size(), static_cast<std::size_t>(jobs));
    // Starting at 1 leaves one share of the work to the calling thread; the jthreads join when the
    // vector is destroyed on return, after work() below.
    for (std::size_t i = 1; i < wanted; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer workers than asked for still serve every row
        }
    }
    work();  // the calling thread is one of the workers
}

}  // namespace tandrel
