// TCP sessions against simulated cameras served from a child process. Run it in a private
// namespace: scripts/netns build/default/tests/bench_tcp_session_bench
//
// Figures: session cycles per second (login, one parameter read, logout) against one camera,
// and the client's resident memory with 100 sessions open at once (one per camera).
#include <chrono>
#include <cstdio>
#include <vector>

#include "camera.h"
#include "device_side.h"
#include "fleet.h"
#include "protocol/codes.h"
#include "protocol/netlib_tcp.h"

namespace {

using namespace tandrel;
using Clock = std::chrono::steady_clock;

// The child serves this many cameras, and manySessions opens one session to each of them at once.
constexpr int kCameras = 100;
// Every camera is created on this port and every login targets it, so the cameras differ only by
// address.
constexpr int kPort = 9060;

std::string addressOf(int index) {
    return sim::makeCamera(index).address;
}

// Repeats login, one read of param::kMainStream into a 16-byte buffer, and logout against camera 0
// for three seconds.
void cycleRate() {
    const std::string address = addressOf(0);
    int cycles = 0;
    int failures = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(3);
    while (Clock::now() < end) {
        auto handle = NetLib_Login(address, kPort, "", "admin");
        std::uint8_t record[16];
        // A cycle fails when login yields no handle or the read returns nonzero. Failed cycles
        // still count in cycles, so the printed rate includes them.
        if (!handle ||
            NetLib_GetParam(handle.get(), param::kMainStream, record, sizeof record) != 0)
            ++failures;
        NetLib_Logout(std::move(handle));
        ++cycles;
    }
    // The elapsed time is measured again rather than assumed to be 3 s, because the last cycle can
    // run past end. For example, 3000 cycles in 3.05 s prints 984 cycles/s.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "session cycle (login, read, logout): %d cycles in %.2f s = %.0f cycles/s, "
        "%d failed\n",
        cycles, seconds, cycles / seconds, failures);
}

void manySessions() {
    const long before = bench::residentKiB();
    std::vector<ClientHandlePtr> handles;
    const auto start = Clock::now();
    for (int i = 0; i < kCameras; ++i) {
        auto handle = NetLib_Login(addressOf(i), kPort, "", "admin");
        // Failed logins are dropped, yet the per-session figure below still divides by kCameras.
        if (handle) handles.push_back(std::move(handle));
    }
    const double loginSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long open = bench::residentKiB();
    const auto logoutStart = Clock::now();
    // Clearing the vector destroys every handle. This span is what is printed as the logout time.
    handles.clear();
    const double logoutSeconds = std::chrono::duration<double>(Clock::now() - logoutStart).count();
    // For example, 12288 KiB open against 10240 KiB before, with 100 cameras, prints +20.5 KiB per
    // session.
    std::printf(
        "%zu sessions open: resident %.1f MiB (%.1f MiB before, +%.1f KiB per session); "
        "logins %.3f s, logouts %.3f s\n",
        static_cast<std::size_t>(kCameras), open / 1024.0, before / 1024.0,
        static_cast<double>(open - before) / kCameras, loginSeconds, logoutSeconds);
}

}  // namespace

int main() {
    // The device side signals ready only after the fleet starts. It keeps the cameras running
    // until waitForParent returns, and only then stops them. If start fails it returns without
    // signalling ready.
    bench::DeviceSide devices([](bench::DeviceSide& side) {
        sim::Fleet fleet;
        for (int i = 0; i < kCameras; ++i) fleet.add(sim::makeCamera(i, kPort));
        if (!fleet.start()) {
            std::fprintf(stderr, "cannot bind the camera ports (run inside scripts/netns)\n");
            return;
        }
        side.ready();
        side.waitForParent();
        fleet.stop();
    });
    cycleRate();
    manySessions();
    return 0;
}
