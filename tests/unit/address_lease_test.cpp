#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "core/address_lease.h"

using namespace tandrel;
using namespace std::chrono_literals;

namespace {

// Two rows at one address never hold a session at once: the second waits for the first to
// let go, while another address is not held up.
TEST(AddressLease, ASecondHoldOfOneAddressWaitsForTheFirst) {
    std::optional<AddressLease> first;
    first.emplace("10.40.0.64");
    std::atomic<bool> secondHeld{false};
    std::thread second([&] {
        const AddressLease lease("10.40.0.64");
        secondHeld = true;
    });
    {
        const AddressLease other("10.40.0.66");  // returns at once, or the test hangs here
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(secondHeld);
    first.reset();
    second.join();
    EXPECT_TRUE(secondHeld);
    const AddressLease again("10.40.0.64");  // free once both let go
}

}  // namespace
