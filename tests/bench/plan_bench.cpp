// Wall time of `plan check` of a 500-row plan against 500 simulated cameras, and of `plan apply`
// of 100 rows with a parameter, a new serial number and a new address each, against the
// search they cannot do without. Sends broadcasts, so it refuses to run outside a private
// namespace: scripts/netns build/default/tests/bench_plan_bench
//
// Targets: check <= one search + 0.2 s; apply <= two searches + ceil(100/8) x the slowest
// camera's parameter session (the session is timed on every camera first). The cameras answer
// parameter requests `delay` ms late (default 50), so sessions weigh as on a real LAN.
//   bench_plan_bench [check cameras] [apply cameras] [delay ms]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_app.h"
#include "core/params/param_operations.h"
#include "core/params/param_table.h"
#include "core/run_workers.h"
#include "core/search/adapter_list.h"
#include "core/search/search_loop.h"
#include "fleet.h"

namespace {

using namespace tandrel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool insidePrivateNamespace() {
    const auto adapters = listAdapters();
    return adapters.size() == 1 && adapters.front().address == "127.0.0.1";
}

// 500 cameras hold more sockets than the usual soft limit of 1024 descriptors.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

struct CliRun {
    int status = 0;
    double seconds = 0;
    std::string out;
    std::string err;
};

CliRun runCli(std::vector<std::string> args) {
    args.insert(args.begin(), "tandrel-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    std::ostringstream out, err;
    std::istringstream in;
    const auto start = Clock::now();
    CliRun run;
    run.status = cli::run(static_cast<int>(argv.size()), argv.data(), out, err, in, false);
    run.seconds = secondsSince(start);
    run.out = out.str();
    run.err = err.str();
    return run;
}

double searchSeconds(std::size_t expected) {
    const auto start = Clock::now();
    const SearchResult result = runSearch("127.0.0.1");
    const double seconds = secondsSince(start);
    if (result.devices.size() != expected)
        std::printf("  (the search listed %zu of %zu cameras)\n", result.devices.size(), expected);
    return seconds;
}

std::string addressFor(int third, int index) {
    return "127.0." + std::to_string(third + index / 250) + "." + std::to_string(1 + index % 250);
}

// Row i names camera i by MAC and gives it a new address far from the cameras' own, a new
// serial number and, with `withParameter`, the mirror switched on.
fs::path writePlan(int rows, bool withParameter, const char* name) {
    const fs::path path = fs::temp_directory_path() / name;
    std::ofstream plan(path);
    plan << "mac,ip,mask,new_serial" << (withParameter ? ",mirror" : "") << "\n";
    for (int i = 0; i < rows; ++i) {
        plan << sim::makeCamera(i).record.mac() << ',' << addressFor(40, i) << ",255.0.0.0,SITE-"
             << i << (withParameter ? ",启用" : "") << "\n";
    }
    return path;
}

bool startFleet(sim::Fleet& fleet, int cameras, int delayMs) {
    for (int i = 0; i < cameras; ++i) {
        sim::Camera camera = sim::makeCamera(i);
        camera.tcpFaults.paramReplyDelayMs = delayMs;
        fleet.add(std::move(camera));
    }
    return fleet.start();
}

bool benchCheck(int cameras) {
    sim::Fleet fleet;
    if (!startFleet(fleet, cameras, 0)) return false;
    const fs::path plan = writePlan(cameras, false, "tandrel-bench-check.csv");
    const double search = searchSeconds(static_cast<std::size_t>(cameras));
    const CliRun check = runCli({"--adapter", "127.0.0.1", "plan", "check", plan.string()});
    fleet.stop();
    fs::remove(plan);
    const double target = search + 0.2;
    const bool ok = check.status == 0 && check.seconds <= target;
    std::printf(
        "plan check, %d rows, %d cameras: search %.3f s, check %.3f s (target %.3f, "
        "%+.3f) exit %d  %s\n",
        cameras, cameras, search, check.seconds, target, check.seconds - target, check.status,
        ok ? "ok" : "FAILED");
    if (check.status != 0) std::printf("%s", check.err.c_str());
    return ok;
}

// The mirror set on every camera once, one session each: the slowest of them.
double slowestSessionSeconds(int cameras) {
    const int entry = *findParamByName("mirror");
    const ParamEntry& mirror = ParamTable()[static_cast<std::size_t>(entry)];
    double slowest = 0;
    for (int i = 0; i < cameras; ++i) {
        const auto start = Clock::now();
        setParameter(mirror, makeFoundDevice(sim::makeCamera(i).record, Adapter{}), 1,
                     netLibConnector());
        slowest = std::max(slowest, secondsSince(start));
    }
    return slowest;
}

bool benchApply(int cameras, int delayMs) {
    sim::Fleet fleet;
    if (!startFleet(fleet, cameras, delayMs)) return false;
    const fs::path plan = writePlan(cameras, true, "tandrel-bench-apply.csv");
    const double session = slowestSessionSeconds(cameras);
    const double search = searchSeconds(static_cast<std::size_t>(cameras));
    // Every new address of the loopback answers a ping: continue sets it anyway.
    const CliRun apply = runCli({"--adapter", "127.0.0.1", "--no-record", "plan", "apply",
                                 plan.string(), "--on-conflict", "continue"});
    fleet.stop();
    fs::remove(plan);
    const int rounds = (cameras + kMaxRunJobs - 1) / kMaxRunJobs;
    const double target = 2 * search + rounds * session;
    const bool ok = apply.status == 0 && apply.seconds <= target;
    std::printf(
        "plan apply, %d rows with a parameter (answers %d ms late): search %.3f s, "
        "slowest session %.3f s, apply %.3f s (target 2 x %.3f + %d x %.3f = %.3f, "
        "%+.3f) exit %d  %s\n",
        cameras, delayMs, search, session, apply.seconds, search, rounds, session, target,
        apply.seconds - target, apply.status, ok ? "ok" : "FAILED");
    if (apply.status != 0) std::printf("%s%s", apply.err.c_str(), apply.out.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!insidePrivateNamespace()) {
        std::fprintf(stderr, "%s broadcasts: run it through scripts/netns\n", argv[0]);
        return 2;
    }
    raiseDescriptorLimit();
    const int checkCameras = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const int applyCameras = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int delayMs = argc > 3 ? std::max(0, std::atoi(argv[3])) : 50;
    const bool check = benchCheck(checkCameras);
    const bool apply = benchApply(applyCameras, delayMs);
    return check && apply ? 0 : 1;
}
