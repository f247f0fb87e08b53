// Upgrade of one 32 MiB firmware file to 16 simulated cameras at once, against a plain TCP copy
// of the same bytes to 16 receivers over the same loopback in the same run. Prints wall times,
// the ratio and the process's peak resident memory. Run it inside scripts/netns.
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "core/maintenance/upgrade_runner.h"
#include "fleet.h"
#include "memory_rows.h"
#include "protocol/net/socket.h"
#include "protocol/netlib_udp.h"
#include "tcp_camera.h"

using namespace tandrel;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCameras = 16;
constexpr std::size_t kFileSize = 32u << 20;

long peakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string writeFirmware() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("upgrade_bench_" + std::to_string(::getpid()) + ".img");
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131);
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < kFileSize; written += block.size())
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    return path.string();
}

// Baseline: each of 16 senders reads the file in 9000-byte pieces and writes them to its own
// receiver, which reads and drops them.
double plainCopySeconds(const std::string& path) {
    std::vector<net::Socket> listeners;
    std::vector<std::uint16_t> ports;
    for (int i = 0; i < kCameras; ++i) {
        net::Socket listener = net::Socket::tcp();
        sockaddr_in address = net::makeAddress(*net::parseIpv4("127.0.0.1"), 0);
        ::bind(listener.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener.fd(), 1);
        socklen_t length = sizeof address;
        ::getsockname(listener.fd(), reinterpret_cast<sockaddr*>(&address), &length);
        ports.push_back(ntohs(address.sin_port));
        listeners.push_back(std::move(listener));
    }
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < kCameras; ++i) {
        threads.emplace_back([&, i] {
            net::Socket peer(::accept(listeners[i].fd(), nullptr, nullptr));
            std::vector<char> buffer(1 << 16);
            while (::recv(peer.fd(), buffer.data(), buffer.size(), 0) > 0) {
            }
        });
        threads.emplace_back([&, i] {
            net::Socket socket = net::Socket::tcp();
            const sockaddr_in address = net::makeAddress(*net::parseIpv4("127.0.0.1"), ports[i]);
            if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address),
                          sizeof address) != 0)
                return;
            std::ifstream file(path, std::ios::binary);
            std::vector<char> piece(9000);
            while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
                   file.gcount() > 0) {
                const auto count = static_cast<std::size_t>(file.gcount());
                for (std::size_t sent = 0; sent < count;) {
                    const ssize_t n =
                        ::send(socket.fd(), piece.data() + sent, count - sent, MSG_NOSIGNAL);
                    if (n <= 0) return;
                    sent += static_cast<std::size_t>(n);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    return secondsSince(start);
}

}  // namespace

int main() {
    NetLib_Startup();
    setLocalAddress("127.0.0.1");
    const std::string path = writeFirmware();

    sim::Fleet fleet;
    std::vector<std::optional<DeviceInfo>> devices;
    for (int i = 0; i < kCameras; ++i) {
        sim::Camera camera = sim::makeCamera(i);
        camera.tcpFaults.progressSequence = {100};
        devices.push_back(camera.record);
        fleet.add(std::move(camera));
    }
    if (!fleet.start()) {
        std::fprintf(stderr, "the simulated cameras could not start (run inside scripts/netns)\n");
        return 2;
    }
    // The baseline's receivers only read and drop the bytes: the cameras must not spend the
    // time on a checksum of each file either, or the figure measures the simulator.
    for (int i = 0; i < kCameras; ++i) fleet.tcp(i)->setDigestFiles(false);
    const long baselineKiB = peakResidentKiB();

    test::MemoryRows rows(std::move(devices));
    const auto start = Clock::now();
    double upgradeSeconds = 0;
    {
        UpgradeRunner runner(rows, {});
        runner.start(path);
        runner.waitUntilIdle(std::chrono::minutes(10));
        upgradeSeconds = secondsSince(start);
    }
    int succeeded = 0;
    for (int row = 0; row < kCameras; ++row)
        succeeded += sourceText(rows.status(row).text) == "升级成功";
    // The upgrade runs first, so the high-water mark read here is its own.
    const long upgradePeakKiB = peakResidentKiB();
    fleet.stop();
    const double copySeconds = plainCopySeconds(path);
    std::filesystem::remove(path);

    const double totalMiB = kCameras * (kFileSize / 1048576.0);
    std::printf("upgrade of %zu MiB to %d cameras: %d succeeded\n", kFileSize >> 20, kCameras,
                succeeded);
    std::printf("plain TCP copy, same bytes:   %.3f s (%.0f MiB/s)\n", copySeconds,
                totalMiB / copySeconds);
    std::printf("upgrade (login, transfer, restart): %.3f s (%.0f MiB/s), %.2f x the copy\n",
                upgradeSeconds, totalMiB / upgradeSeconds, upgradeSeconds / copySeconds);
    std::printf(
        "peak resident memory: %ld KiB after the upgrade, simulator included "
        "(%ld KiB before it; %ld KiB after the plain copy)\n",
        upgradePeakKiB, baselineKiB, peakResidentKiB());
    return succeeded == kCameras ? 0 : 1;
}
