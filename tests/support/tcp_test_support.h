#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "camera.h"
#include "fleet.h"
#include "protocol/netlib_tcp.h"
#include "tcp_camera.h"

namespace tandrel::testing {

// Polls `done` until it holds or the deadline passes.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A started fleet of one simulated camera at 127.0.1.1, service port 9060, with the default
// credentials (empty password, user "admin").
class SimCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Camera camera = sim::makeCamera(0);
        configure(camera);
        m_fleet.add(std::move(camera));
        ASSERT_TRUE(m_fleet.start());
    }
    void TearDown() override { m_fleet.stop(); }

    // Runs before the fleet starts: ports, records and faults that must be in place at once.
    virtual void configure(sim::Camera&) {}

    void faults(const std::function<void(sim::TcpFaults&)>& change) {
        m_fleet.withCamera(0, [&](sim::Camera& c) { change(c.tcpFaults); });
    }
    void withCamera(const std::function<void(sim::Camera&)>& fn) { m_fleet.withCamera(0, fn); }
    std::vector<std::uint8_t> param(std::uint32_t type) {
        std::vector<std::uint8_t> bytes;
        withCamera([&](sim::Camera& c) { bytes = c.params[type]; });
        return bytes;
    }
    sim::TcpCameraLog cameraLog() { return m_fleet.tcp(0)->log(); }

    ClientHandlePtr login() { return NetLib_Login(kAddress, kPort, "", "admin"); }

    static constexpr const char* kAddress = "127.0.1.1";
    static constexpr int kPort = 9060;
    sim::Fleet m_fleet;
};

// A file in the test's temporary folder, removed at the end of the test.
class TempFile {
  public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes, const std::string& name = "data.bin")
        : m_path(std::filesystem::temp_directory_path() /
                 (std::to_string(::getpid()) + "-" + name)) {
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path() const { return m_path.string(); }

  private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> patternBytes(std::size_t size, unsigned seed = 7) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + seed) ^ (i >> 8));
    return bytes;
}

}  // namespace tandrel::testing
