#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "fleet.h"
#include "protocol/netlib_udp.h"
#include "udp_responder.h"

namespace tandrel::test {

// Polls `condition` until it holds or the deadline passes; returns its last value.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A running fleet of simulated cameras for one test. Tests add cameras (or take the defaults
// of makeCamera), change their faults, and call startFleet(); the fleet stops at the end.
// Net tests run inside a private network namespace, so the tool binds 127.0.0.1.
class FleetTest : public ::testing::Test {
  protected:
    static constexpr const char* kAdapter = "127.0.0.1";

    void SetUp() override {
        NetLib_Startup();
        setLocalAddress(kAdapter);
    }
    void TearDown() override { m_fleet.stop(); }

    // Adds `count` default cameras and returns the index of the first.
    int addCameras(int count) {
        const int first = m_fleet.size();
        for (int i = 0; i < count; ++i) m_fleet.add(sim::makeCamera(first + i));
        return first;
    }
    void startFleet(bool withTcp = true) { ASSERT_TRUE(m_fleet.start(withTcp)); }
    sim::UdpResponder& responder() { return *m_fleet.udp(); }
    sim::Camera camera(int index) {
        sim::Camera copy;
        m_fleet.withCamera(index, [&](sim::Camera& c) { copy = c; });
        return copy;
    }

    sim::Fleet m_fleet;
};

}  // namespace tandrel::test
