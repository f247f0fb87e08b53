// File transfer of a 64 MiB file to 1, 4 and 16 simulated cameras at once, against a plain
// TCP copy of the same bytes to the same addresses in the same run. The cameras and the plain
// sinks run in a child process. Run it in a private namespace:
//   scripts/netns build/default/tests/bench_file_transfer_bench
//
// Figures per camera count: total MB/s of each path (best round), the ratio of the bests and
// the median of the per-round ratios (a shared machine makes single runs noisy), and the
// client's peak resident memory during the transfers.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "camera.h"
#include "device_side.h"
#include "fleet.h"
#include "protocol/net/socket.h"
#include "protocol/netlib_tcp.h"
#include "tcp_camera.h"

namespace {

using namespace tandrel;
using Clock = std::chrono::steady_clock;

constexpr int kMaxCameras = 16;
constexpr int kPort = 9060;
constexpr std::uint16_t kSinkPort = 7000;
constexpr std::size_t kFileSize = 64u << 20;
constexpr int kRounds = 5;

std::string addressOf(int index) {
    return sim::makeCamera(index).address;
}

// A plain TCP receiver: reads everything, then answers one byte so the sender can tell when
// the last byte arrived.
void runSink(std::atomic<bool>& stopping, int listener) {
    std::vector<char> buffer(1 << 16);
    while (!stopping) {
        net::Socket client(::accept(listener, nullptr, nullptr));
        if (!client) continue;
        while (::recv(client.fd(), buffer.data(), buffer.size(), 0) > 0) {
        }
        const char done = 1;
        ::send(client.fd(), &done, 1, MSG_NOSIGNAL);
    }
}

void serveDevices(bench::DeviceSide& side) {
    sim::Fleet fleet;
    for (int i = 0; i < kMaxCameras; ++i) fleet.add(sim::makeCamera(i, kPort));
    if (!fleet.start()) {
        std::fprintf(stderr, "cannot bind the camera ports (run inside scripts/netns)\n");
        return;
    }
    // The plain sinks only read; the cameras need not checksum either.
    for (int i = 0; i < kMaxCameras; ++i) fleet.tcp(i)->setDigestFiles(false);
    std::atomic<bool> stopping{false};
    std::vector<net::Socket> listeners;
    std::vector<std::thread> sinks;
    for (int i = 0; i < kMaxCameras; ++i) {
        net::Socket listener = net::Socket::tcp();
        const sockaddr_in local = net::makeAddress(*net::parseIpv4(addressOf(i)), kSinkPort);
        if (::bind(listener.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            ::listen(listener.fd(), 4) != 0)
            return;
        sinks.emplace_back(runSink, std::ref(stopping), listener.fd());
        listeners.push_back(std::move(listener));
    }
    side.ready();
    side.waitForParent();
    stopping = true;
    for (auto& l : listeners) ::shutdown(l.fd(), SHUT_RDWR);
    for (auto& t : sinks) t.join();
    fleet.stop();
}

bool plainCopy(const std::string& path, const std::string& address) {
    net::Socket socket = net::Socket::tcp();
    const sockaddr_in peer = net::makeAddress(*net::parseIpv4(address), kSinkPort);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
        return false;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(1 << 16);
    ssize_t n;
    while ((n = ::read(file, buffer.data(), buffer.size())) > 0) {
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t s = ::send(socket.fd(), buffer.data() + sent, n - sent, MSG_NOSIGNAL);
            if (s <= 0) {
                ::close(file);
                return false;
            }
            sent += s;
        }
    }
    ::close(file);
    ::shutdown(socket.fd(), SHUT_WR);
    char done = 0;
    return ::recv(socket.fd(), &done, 1, 0) == 1;
}

bool netlibCopy(const std::string& path, const std::string& address) {
    auto handle = NetLib_Login(address, kPort, "", "admin");
    if (!handle) return false;
    const int result = NetLib_SendFile(handle.get(), path);
    NetLib_Logout(std::move(handle));
    return result == 100;
}

// Runs one copy per camera at once; MB/s over all cameras, or 0 when a copy failed.
double run(int cameras, const std::string& path,
           bool (*copy)(const std::string&, const std::string&)) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int i = 0; i < cameras; ++i)
        threads.emplace_back([&, i] {
            if (!copy(path, addressOf(i))) ++failures;
        });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failures > 0) return 0;
    return static_cast<double>(kFileSize) * cameras / seconds / 1e6;
}

}  // namespace

int main() {
    bench::DeviceSide devices(serveDevices);
    const auto path = std::filesystem::temp_directory_path() /
                      ("tandrel-bench-" + std::to_string(::getpid()) + ".img");
    {
        std::vector<std::uint8_t> bytes(kFileSize);
        std::uint32_t x = 12345;
        for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::printf("64 MiB file, %d rounds per camera count (plain copy, then file transfer)\n",
                kRounds);
    for (const int cameras : {1, 4, 16}) {
        double bestPlain = 0;
        double bestNetlib = 0;
        std::vector<double> ratios;
        long peakKiB = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double plain = run(cameras, path.string(), plainCopy);
            bench::resetPeak();
            const double netlib = run(cameras, path.string(), netlibCopy);
            peakKiB = std::max(peakKiB, bench::peakResidentKiB());
            bestPlain = std::max(bestPlain, plain);
            bestNetlib = std::max(bestNetlib, netlib);
            ratios.push_back(plain > 0 ? netlib / plain : 0.0);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf(
            "%2d camera(s): file transfer best %6.0f MB/s, plain TCP copy best %6.0f MB/s, "
            "ratio of bests %.2f, median ratio per round %.2f, client peak resident "
            "%.1f MiB\n",
            cameras, bestNetlib, bestPlain, bestPlain > 0 ? bestNetlib / bestPlain : 0.0,
            ratios[ratios.size() / 2], peakKiB / 1024.0);
    }
    std::filesystem::remove(path);
    return 0;
}
