// Wall time of a parameter query run over 100 simulated cameras, one session per device as the
// page does it. Run it inside scripts/netns (the cameras listen on 127.0.x.y).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "camera.h"
#include "core/params/param_run.h"
#include "fleet.h"
#include "memory_rows.h"

int main(int argc, char** argv) {
    using namespace tandrel;
    // A value that is not a number, or is below 1, gives 1 camera.
    const int cameras = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    // With five sorted rounds, wallMs.size() / 2 is index 2, the middle value.
    const int rounds = 5;

    sim::Fleet fleet;
    std::vector<std::optional<DeviceInfo>> records;
    for (int i = 0; i < cameras; ++i) {
        sim::Camera camera = sim::makeCamera(i);
        records.push_back(camera.record);
        fleet.add(std::move(camera));
    }
    if (!fleet.start()) {
        std::fprintf(stderr, "the simulated cameras could not listen (run inside scripts/netns)\n");
        return 2;
    }

    std::vector<double> wallMs;
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        // The rows are rebuilt every round, so statuses from an earlier round cannot carry over.
        test::MemoryRows rows(records);
        const auto begin = std::chrono::steady_clock::now();
        const ParamRunResult result = runParamQuery(rows, 0, netLibConnector());
        const auto end = std::chrono::steady_clock::now();
        // Failures are summed across rounds, so one row failing in two rounds counts as 2.
        failed += result.failed;
        wallMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    fleet.stop();

    std::sort(wallMs.begin(), wallMs.end());
    const double median = wallMs[wallMs.size() / 2];
    std::printf("query run over %d cameras, %d rounds\n", cameras, rounds);
    std::printf("  wall time: min %.1f ms, median %.1f ms, max %.1f ms\n", wallMs.front(), median,
                wallMs.back());
    // The whole run's time is divided by the camera count: 500 ms over 100 cameras prints 5.00 ms.
    std::printf("  per device: min %.2f ms, median %.2f ms\n", wallMs.front() / cameras,
                median / cameras);
    std::printf("  failed rows: %d\n", failed);
    // Exits with 1 if any row failed in any round.
    return failed == 0 ? 0 : 1;
}
