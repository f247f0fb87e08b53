/*
 * Searches for devices by UDP broadcast. runSearch opens the tool socket, broadcasts the search
 * request three times 100 ms apart, then collects replies until 3 s pass without a datagram, the
 * stop flag rises, or kMaxNewDevices new devices are found. Each reply passes acceptReply for its
 * size rules. Repeats of a device already listed with the same MAC and IP are dropped, and each
 * new record is reported through the callback with its list index. The stop flag is polled every
 * 50 ms so that a stop request ends sleeps and waits quickly.
 */
#include "app/search_loop.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "protocol/codes.h"
#include "protocol/packet_header.h"
#include "protocol/udp_socket.h"

namespace tandrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRequestCount = 3;
constexpr auto kRequestPause = 100ms;
constexpr auto kQuietWait = 3s;
constexpr auto kStopPoll = 50ms;

bool stopRequested(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_acquire);
}

// Sleeps for the given time, returning early (false) when the stop flag rises.
bool pause(Clock::duration length, const std::atomic<bool>* stop) {
    const auto deadline = Clock::now() + length;
    while (Clock::now() < deadline) {
        if (stopRequested(stop)) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(kStopPoll, deadline - Clock::now()));
    }
    // Checked again at the end, so a flag raised during the last slice still reports a stop.
    return !stopRequested(stop);
}

// One readability wait of at most 3 s, in slices so that the stop flag is seen.
net::WaitResult waitForDatagram(const net::Socket& socket, const std::atomic<bool>* stop) {
    const auto deadline = Clock::now() + kQuietWait;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return net::WaitResult::Timeout;
        // Without a stop flag, the whole remaining time is waited in one call.
        const auto slice = stop ? std::min<std::chrono::milliseconds>(left, kStopPoll) : left;
        const auto result = net::waitReadable(socket.fd(), slice);
        // Ready or an error ends the wait. Each call starts a fresh 3 s, so the search ends only
        // after 3 s of quiet.
        if (result != net::WaitResult::Timeout) return result;
        // A stop is reported as a timeout, which makes the caller's receive loop end.
        if (stopRequested(stop)) return net::WaitResult::Timeout;
    }
}

bool sameDevice(const DeviceInfo& a, const DeviceInfo& b) {
    constexpr std::size_t kMacBytes = 18;
    const auto& x = a.bytes();
    const auto& y = b.bytes();
    // Both the MAC bytes and the IP field must match. One MAC heard with two IPs is listed twice.
    return std::memcmp(x.data() + DeviceInfo::kMac.offset, y.data() + DeviceInfo::kMac.offset,
                       kMacBytes) == 0 &&
           std::memcmp(x.data() + DeviceInfo::kIp.offset, y.data() + DeviceInfo::kIp.offset,
                       DeviceInfo::kIp.width) == 0;
}

// The record carried by an acceptable discovery reply, or nullopt for anything else.
std::optional<DeviceInfo> acceptReply(const std::vector<std::uint8_t>& buffer, long size) {
    if (size < static_cast<long>(kHeaderSize)) return std::nullopt;
    const PacketHeader header = PacketHeader::decode(buffer.data());
    // The record may be shorter than 472 bytes but never longer.
    if (header.dataLen > kDeviceInfoSize) return std::nullopt;
    // The announced length must match the datagram exactly. A 488-byte datagram announcing 472 is
    // accepted, while one announcing 400 is dropped. A failed receive (negative size) already
    // fails the first check.
    if (header.dataLen + kHeaderSize != static_cast<std::size_t>(size)) return std::nullopt;
    return DeviceInfo::fromPayload(buffer.data() + kHeaderSize, header.dataLen);
}

bool sendRequests(const net::Socket& socket, const std::atomic<bool>* stop) {
    PacketHeader request;
    request.cmd = udp::kSearch;
    const auto bytes = request.encode();
    for (int i = 0; i < kRequestCount; ++i) {
        // Only the pauses between requests watch the flag. The first request always goes out, and
        // failed sends are not noticed.
        if (i > 0 && !pause(kRequestPause, stop)) return false;
        broadcastDatagram(socket, bytes.data(), bytes.size());
    }
    return true;
}

}  // namespace

SearchResult runSearch(const std::string& bindAddress, const NewDeviceCallback& onNewDevice,
                       const std::atomic<bool>* stop) {
    SearchResult result;
    const net::Socket socket = openToolSocket(bindAddress);
    if (!socket) {
        result.status = SearchStatus::BindError;
        return result;
    }
    // A stop during the requests returns before any reply is read, with an empty device list.
    if (!sendRequests(socket, stop)) {
        result.status = SearchStatus::Stopped;
        return result;
    }
    std::vector<std::uint8_t> buffer(kMessageBufferSize);
    int newDevices = 0;
    while (newDevices < kMaxNewDevices) {
        if (waitForDatagram(socket, stop) != net::WaitResult::Ready) break;
        std::fill_n(buffer.begin(), kHeaderSize, std::uint8_t{0});
        const long size = receiveDatagram(socket, buffer);
        const auto record = acceptReply(buffer, size);
        if (!record) continue;
        const bool duplicate =
            std::any_of(result.devices.begin(), result.devices.end(),
                        [&](const DeviceInfo& listed) { return sameDevice(listed, *record); });
        if (duplicate) continue;
        result.devices.push_back(*record);
        if (onNewDevice) onNewDevice(*record, static_cast<int>(result.devices.size()) - 1);
        ++newDevices;
    }
    // A stop overrides the status, even when replies were gathered first.
    if (stopRequested(stop)) result.status = SearchStatus::Stopped;
    return result;
}

}  // namespace tandrel
