// Device search against a large simulated fleet. Sends broadcasts, so it refuses to run
// outside a private namespace: scripts/netns build/default/tests/bench_search_bench
//
// Figures: devices listed (512 must be listed, none twice), wall time and the searching
// process's peak memory. A search ends at the 512th new device, so 512 cameras end it early;
// 511 cameras show the protocol's floor of 3.2 s (two 100-ms pauses and the final 3-s wait).
// The search runs in a child process so the simulator's memory does not count.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"
#include "fleet.h"
#include "udp_responder.h"

namespace {

using namespace tandrel;

struct Figures {
    int listed = 0;
    int distinct = 0;
    double seconds = 0;
    long peakKiB = 0;
    long grownKiB = 0;  // peak minus the peak before the search (what a fork inherited)
};

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Figures searchOnce() {
    Figures figures;
    const long before = peakRssKiB();
    const auto start = std::chrono::steady_clock::now();
    const SearchResult result = runSearch("127.0.0.1");
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::set<std::string> keys;
    for (const DeviceInfo& d : result.devices)
        keys.insert(d.rawText(DeviceInfo::kMac) + "/" + d.rawText(DeviceInfo::kIp));
    figures.listed = static_cast<int>(result.devices.size());
    figures.distinct = static_cast<int>(keys.size());
    figures.peakKiB = peakRssKiB();
    figures.grownKiB = figures.peakKiB - before;
    return figures;
}

// Forks the searching child before the fleet's threads exist; the child waits for the go
// byte, searches and writes its figures back.
bool runScenario(const char* name, int cameras, int expected) {
    int go[2];
    int back[2];
    if (pipe(go) != 0 || pipe(back) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(3);
        const Figures figures = searchOnce();
        _exit(write(back[1], &figures, sizeof figures) == sizeof figures ? 0 : 3);
    }
    sim::Fleet fleet;
    for (int i = 0; i < cameras; ++i) fleet.add(sim::makeCamera(i));
    if (!fleet.start(false)) return false;
    const char byte = 1;
    if (write(go[1], &byte, 1) != 1) return false;
    Figures figures;
    const bool got = read(back[0], &figures, sizeof figures) == sizeof figures;
    int status = 0;
    waitpid(child, &status, 0);
    fleet.stop();
    if (!got) return false;
    const bool ok = figures.listed == expected && figures.distinct == figures.listed;
    std::printf(
        "%-34s cameras %5d  listed %4d  distinct %4d  wall %.3f s (floor 3.200, %+.3f)"
        "  peak RSS %ld KiB (+%ld in the search)  %s\n",
        name, cameras, figures.listed, figures.distinct, figures.seconds, figures.seconds - 3.2,
        figures.peakKiB, figures.grownKiB, ok ? "ok" : "FAILED");
    return ok;
}

bool insidePrivateNamespace() {
    const auto adapters = listAdapters();
    return adapters.size() == 1 && adapters.front().address == "127.0.0.1";
}

}  // namespace

int main(int argc, char** argv) {
    if (!insidePrivateNamespace()) {
        std::fprintf(stderr, "%s broadcasts: run it through scripts/netns\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        ok = runScenario("512 cameras, each answers 3 times", 512, 512) && ok;
        ok = runScenario("511 cameras, ends by the 3-s wait", 511, 511) && ok;
        ok = runScenario("1024 cameras, the first 512 listed", 1024, 512) && ok;
    }
    return ok ? 0 : 1;
}
