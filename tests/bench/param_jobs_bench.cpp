// Wall time of parameter query and set runs over 100 simulated cameras whose every parameter
// answer comes 50 ms late, one device after the other against 8 devices at once; the rows of
// both must be the same. Run it inside scripts/netns (the cameras listen on 127.0.x.y).
//   bench_param_jobs [cameras] [delay ms]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "camera.h"
#include "core/params/param_run.h"
#include "fleet.h"
#include "memory_rows.h"

namespace {

using namespace tandrel;

// Holds one run's wall time in milliseconds, its result, and the status text of every row
// afterwards; compare checks the statuses to see that runs with different job counts leave
// identical rows.
struct Timed {
    double ms = 0;
    ParamRunResult result;
    std::vector<std::string> statuses;
};

// Builds a fresh MemoryRows from the same records on each call, so the one-job and eight-job runs
// never see each other's statuses.
Timed timeRun(const std::vector<std::optional<DeviceInfo>>& records,
              const std::function<ParamRunResult(SelectedRows&)>& run) {
    test::MemoryRows rows(records);
    const auto begin = std::chrono::steady_clock::now();
    Timed timed;
    timed.result = run(rows);
    // Only the call to run lies inside the timed span; building the rows and reading their
    // statuses are left out.
    timed.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    timed.statuses = rows.statuses();
    return timed;
}

// Runs the operation with one job, then with eight. It succeeds only when the statuses match and
// neither run failed a row. The speed-up is one.ms / eight.ms, so 5000 ms against 650 ms prints
// 7.7x.
bool compare(const char* name, const std::vector<std::optional<DeviceInfo>>& records,
             const std::function<ParamRunResult(SelectedRows&, int jobs)>& run) {
    const Timed one = timeRun(records, [&](SelectedRows& rows) { return run(rows, 1); });
    const Timed eight = timeRun(records, [&](SelectedRows& rows) { return run(rows, 8); });
    const bool sameRows = one.statuses == eight.statuses;
    std::printf("%s run over %zu cameras\n", name, records.size());
    std::printf("  jobs 1: %8.1f ms, failed rows %d\n", one.ms, one.result.failed);
    std::printf("  jobs 8: %8.1f ms, failed rows %d\n", eight.ms, eight.result.failed);
    std::printf("  speed-up %.1fx, same rows: %s\n", one.ms / eight.ms, sameRows ? "yes" : "no");
    return sameRows && one.result.failed == 0 && eight.result.failed == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, and the clamp turns that into 1 camera. A
    // negative delay becomes 0.
    const int cameras = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int delayMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 50;

    sim::Fleet fleet;
    std::vector<std::optional<DeviceInfo>> records;
    for (int i = 0; i < cameras; ++i) {
        sim::Camera camera = sim::makeCamera(i);
        camera.tcpFaults.paramReplyDelayMs = delayMs;
        // The record is copied before the camera is moved into the fleet, while it is still
        // readable.
        records.push_back(camera.record);
        fleet.add(std::move(camera));
    }
    if (!fleet.start()) {
        std::fprintf(stderr, "the simulated cameras could not listen (run inside scripts/netns)\n");
        // Exit status 2 marks an environment that could not be set up, apart from the 1 for a
        // failed comparison.
        return 2;
    }
    std::printf("parameter answers %d ms late\n", delayMs);
    const bool query = compare("query", records, [](SelectedRows& rows, int jobs) {
        // The arguments are fixed, so the two runs differ only in the jobs count that compare
        // passes in.
        return runParamQuery(rows, 0, netLibConnector(), {}, jobs);
    });
    const bool set = compare("set", records, [](SelectedRows& rows, int jobs) {
        return runParamSet(
            rows, 4, [] { return 1; }, netLibConnector(), {}, jobs);
    });
    fleet.stop();
    // Both comparisons have already run by this point, so a failed query run does not skip the set
    // run. The exit status is 0 only if both hold.
    return query && set ? 0 : 1;
}
