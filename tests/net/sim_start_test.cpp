#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "fleet.h"
#include "protocol/net/socket.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;

// A camera whose ports cannot be had ends the start at once, and the fleet stops without
// waiting on a thread that can never be woken.
TEST(SimStart, TakenPortFailsTheStartAndStopReturns) {
    sim::Fleet fleet;
    for (int i = 0; i < 3; ++i) fleet.add(sim::makeCamera(i));
    std::string address;
    int port = 0;
    fleet.withCamera(1, [&](sim::Camera& c) {
        address = c.address;
        port = c.record.port();
    });
    net::Socket holder = net::Socket::tcp();
    const sockaddr_in local =
        net::makeAddress(*net::parseIpv4(address), static_cast<std::uint16_t>(port));
    ASSERT_EQ(::bind(holder.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::listen(holder.fd(), 1), 0);
    EXPECT_FALSE(fleet.start());
    fleet.stop();
}

// Too few descriptors for the fleet: the start fails and the process ends by itself. Run in a
// child so the limit stays there; the parent's bound only catches a hang.
TEST(SimStart, DescriptorLimitEndsTheStart) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtime's checks misread the thread start that fails in the forked child
    // under the low limit; the default and thread-checked builds run this test.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        sim::Fleet fleet;
        for (int i = 0; i < 100; ++i) fleet.add(sim::makeCamera(i));
        const bool started = fleet.start();
        fleet.stop();
        ::_exit(started ? 1 : 0);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the fleet did not come back from a failed start";
        }
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a fleet of 100 cameras started with 64 descriptors";
}

}  // namespace
}  // namespace tandrel
