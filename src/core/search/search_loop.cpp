#include "core/search/search_loop.h"

#include <algorithm>
#include <cerrno>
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

// One readability wait of at most 3 s, in slices so that the stop flag is seen.
net::WaitResult waitForDatagram(const net::Socket& socket, const std::atomic<bool>* stop) {
    const auto deadline = Clock::now() + kQuietWait;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return net::WaitResult::Timeout;
        const auto slice = stop ? std::min<std::chrono::milliseconds>(left, kStopPoll) : left;
        const auto result = net::waitReadable(socket.fd(), slice);
        if (result != net::WaitResult::Timeout) return result;
        if (stopRequested(stop)) return net::WaitResult::Timeout;
    }
}

bool sameDevice(const DeviceInfo& a, const DeviceInfo& b) {
    constexpr std::size_t kMacBytes = 18;
    const auto& x = a.bytes();
    const auto& y = b.bytes();
    return std::memcmp(x.data() + DeviceInfo::kMac.offset, y.data() + DeviceInfo::kMac.offset,
                       kMacBytes) == 0 &&
           std::memcmp(x.data() + DeviceInfo::kIp.offset, y.data() + DeviceInfo::kIp.offset,
                       DeviceInfo::kIp.width) == 0;
}

// One search's state: its socket, the records listed so far and the count of new devices.
class Search {
  public:
    Search(net::Socket socket, const NewDeviceCallback& onNewDevice, const std::atomic<bool>* stop)
        : m_socket(std::move(socket)),
          m_onNewDevice(onNewDevice),
          m_stop(stop),
          m_buffer(kMessageBufferSize) {}

    // Three requests 100 ms apart. Answers that arrive in between are taken at once, so a
    // large network's answers never pile up in the socket's receive buffer and get dropped
    // while the requests are still going out. False when the search already ended.
    bool sendRequests() {
        PacketHeader request;
        request.cmd = udp::kSearch;
        const auto bytes = request.encode();
        auto next = Clock::now();
        for (int i = 0; i < kRequestCount; ++i) {
            if (i > 0 && !takeAnswersUntil(next)) return false;
            broadcastDatagram(m_socket, bytes.data(), bytes.size());
            next += kRequestPause;
        }
        return true;
    }

    // Reads until 3 s pass without a datagram (every wait set afresh), the 512th new device,
    // or the stop flag.
    void takeAnswers() {
        while (!full() && waitForDatagram(m_socket, m_stop) == net::WaitResult::Ready) takeOne();
    }

    SearchResult finish() {
        if (stopRequested(m_stop)) m_result.status = SearchStatus::Stopped;
        return std::move(m_result);
    }

  private:
    bool full() const { return m_newDevices >= kMaxNewDevices; }

    bool takeAnswersUntil(Clock::time_point deadline) {
        for (;;) {
            if (stopRequested(m_stop) || full()) return false;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms) return true;
            const auto result = net::waitReadable(m_socket.fd(), std::min(left, kStopPoll));
            if (result == net::WaitResult::Ready)
                takeOne();
            else if (result == net::WaitResult::Error)
                std::this_thread::sleep_until(std::min(deadline, Clock::now() + kStopPoll));
        }
    }

    void takeOne() {
        std::fill_n(m_buffer.begin(), kHeaderSize, std::uint8_t{0});
        const long size = receiveDatagram(m_socket, m_buffer);
        const auto record = acceptDiscoveryReply(m_buffer.data(), size);
        if (!record) return;
        const bool duplicate =
            std::any_of(m_result.devices.begin(), m_result.devices.end(),
                        [&](const DeviceInfo& listed) { return sameDevice(listed, *record); });
        if (duplicate) return;
        m_result.devices.push_back(*record);
        if (m_onNewDevice) m_onNewDevice(*record, static_cast<int>(m_result.devices.size()) - 1);
        ++m_newDevices;
    }

    const net::Socket m_socket;
    const NewDeviceCallback& m_onNewDevice;
    const std::atomic<bool>* m_stop;
    std::vector<std::uint8_t> m_buffer;
    SearchResult m_result;
    int m_newDevices = 0;
};

}  // namespace

std::optional<DeviceInfo> acceptDiscoveryReply(const std::uint8_t* datagram, long size) {
    if (size < static_cast<long>(kHeaderSize)) return std::nullopt;
    const PacketHeader header = PacketHeader::decode(datagram);
    if (header.dataLen > kDeviceInfoSize) return std::nullopt;
    if (header.dataLen + kHeaderSize != static_cast<std::size_t>(size)) return std::nullopt;
    return DeviceInfo::fromPayload(datagram + kHeaderSize, header.dataLen);
}

SearchResult runSearch(const std::string& bindAddress, const NewDeviceCallback& onNewDevice,
                       const std::atomic<bool>* stop) {
    net::Socket socket = openToolSocket(bindAddress);
    if (!socket) return {SearchStatus::BindError, {}, errno};
    Search search(std::move(socket), onNewDevice, stop);
    if (search.sendRequests()) search.takeAnswers();
    return search.finish();
}

}  // namespace tandrel
