/*
 * Runs a UDP discovery search over one or more bound tool sockets: it broadcasts three requests,
 * collects answers between and after them, and drops repeated records. A Search object owns the
 * listeners and the result. searchOn drives it in the order sendRequests, takeAnswers, finish;
 * finish comes last because it moves the result out. runSearch and runSearchAll only open sockets
 * and adapt the callback.
 */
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
// The longest single wait while a stop flag is given, so a raised flag is noticed within about
// this time.
constexpr auto kStopPoll = 50ms;

bool stopRequested(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_acquire);
}

// Compares raw bytes: 18 bytes from the MAC offset and the whole IP field, so a device that
// answers several requests with the same MAC and IP is listed once.
bool sameDevice(const DeviceInfo& a, const DeviceInfo& b) {
    constexpr std::size_t kMacBytes = 18;
    const auto& x = a.bytes();
    const auto& y = b.bytes();
    return std::memcmp(x.data() + DeviceInfo::kMac.offset, y.data() + DeviceInfo::kMac.offset,
                       kMacBytes) == 0 &&
           std::memcmp(x.data() + DeviceInfo::kIp.offset, y.data() + DeviceInfo::kIp.offset,
                       DeviceInfo::kIp.width) == 0;
}

// The tool's socket on one adapter.
struct Listener {
    ToolSocket socket;
    Adapter adapter;
};

// One search's state: its sockets (one per adapter), the records listed so far and the count
// of new devices.
class Search {
  public:
    Search(std::vector<Listener> listeners, const FoundDeviceCallback& onNewDevice,
           const std::atomic<bool>* stop)
        : m_listeners(std::move(listeners)),
          m_onNewDevice(onNewDevice),
          m_stop(stop),
          m_buffer(kMessageBufferSize),
          m_bound(Clock::now() + kSearchTimeBound) {
        // The fds are in listener order, so m_ready[i] refers to m_listeners[i] in takeReady.
        for (const Listener& listener : m_listeners) m_fds.push_back(listener.socket.fd());
    }

    // Three requests 100 ms apart on every adapter. Answers that arrive in between are taken at
    // once, so a large network's answers never pile up in the socket's receive buffer and get
    // dropped while the requests are still going out. False when the search already ended.
    bool sendRequests() {
        PacketHeader request;
        request.cmd = udp::kSearch;
        const auto bytes = request.encode();
        // The schedule advances from the start time, not from each send's end, so the later
        // requests go out near 100 and 200 ms.
        auto next = Clock::now();
        for (int i = 0; i < kRequestCount; ++i) {
            // Before the second and third send, answers are read until the scheduled time; a stop
            // or the device limit ends the search there, and takeAnswers is skipped.
            if (i > 0 && !takeAnswersUntil(next)) return false;
            for (const Listener& listener : m_listeners)
                broadcastDatagram(listener.socket, bytes.data(), bytes.size());
            next += kRequestPause;
        }
        return true;
    }

    // Reads until 3 s pass without a datagram (every wait set afresh), the 512th new device,
    // the time bound, or the stop flag.
    void takeAnswers() {
        while (!full() && waitForDatagram() == net::WaitResult::Ready) takeReady();
    }

    SearchResult finish() {
        // A stop outranks every end reason; the end stays Quiet when none of the checks holds.
        if (stopRequested(m_stop))
            m_result.status = SearchStatus::Stopped;
        else if (full())
            m_result.end = SearchEnd::DeviceLimit;
        else if (m_reachedBound)
            m_result.end = SearchEnd::TimeBound;
        return std::move(m_result);
    }

  private:
    bool full() const { return m_newDevices >= kMaxNewDevices; }

    net::WaitResult waitAny(std::chrono::milliseconds timeout) {
        return net::waitAnyReadable(m_fds, timeout, m_ready);
    }

    // One readability wait of at most 3 s and never past the time bound, in slices so that
    // the stop flag is seen.
    net::WaitResult waitForDatagram() {
        const auto quietEnd = Clock::now() + kQuietWait;
        // Records whether the deadline is the overall bound rather than the quiet end; e.g. 13.5 s
        // into the 15 s bound, the quiet end is 16.5 s, so the bound is the deadline.
        const bool bounded = m_bound <= quietEnd;
        const auto deadline = std::min(quietEnd, m_bound);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms) {
                m_reachedBound = bounded;
                return net::WaitResult::Timeout;
            }
            // Without a stop flag the wait takes the whole remaining time in one call.
            const auto slice = m_stop ? std::min<std::chrono::milliseconds>(left, kStopPoll) : left;
            const auto result = waitAny(slice);
            if (result != net::WaitResult::Timeout) return result;
            // A stop returns Timeout, which ends takeAnswers, and finish then reports Stopped;
            // m_reachedBound is left unchanged.
            if (stopRequested(m_stop)) return net::WaitResult::Timeout;
        }
    }

    bool takeAnswersUntil(Clock::time_point deadline) {
        for (;;) {
            if (stopRequested(m_stop) || full()) return false;
            // ceil rounds up, so a remainder under 1 ms still waits instead of returning early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms) return true;
            const auto result = waitAny(std::min(left, kStopPoll));
            // On a wait error it sleeps one poll slice, capped at the deadline, instead of
            // retrying at once in a tight loop.
            if (result == net::WaitResult::Ready)
                takeReady();
            else if (result == net::WaitResult::Error)
                std::this_thread::sleep_until(std::min(deadline, Clock::now() + kStopPoll));
        }
    }

    // One datagram from every socket that has one, in adapter order.
    void takeReady() {
        // Takes at most one datagram per ready socket per pass, checking the device limit before
        // each.
        for (std::size_t i = 0; i < m_listeners.size() && !full(); ++i)
            if (m_ready[i]) takeOne(m_listeners[i]);
    }

    void takeOne(const Listener& listener) {
        // The header area is cleared before each receive, so it never holds the previous
        // datagram's bytes.
        std::fill_n(m_buffer.begin(), kHeaderSize, std::uint8_t{0});
        const long size = receiveDatagram(listener.socket, m_buffer);
        const auto record = acceptDiscoveryReply(m_buffer.data(), size);
        if (!record) return;
        const bool duplicate =
            std::any_of(m_result.devices.begin(), m_result.devices.end(),
                        [&](const DeviceInfo& listed) { return sameDevice(listed, *record); });
        // A duplicate neither fires the callback nor counts toward the device limit.
        if (duplicate) return;
        m_result.devices.push_back(*record);
        m_result.foundBy.push_back(listener.adapter);
        if (m_onNewDevice)
            m_onNewDevice(*record, static_cast<int>(m_result.devices.size()) - 1, listener.adapter);
        ++m_newDevices;
    }

    const std::vector<Listener> m_listeners;
    std::vector<int> m_fds;
    std::vector<bool> m_ready;
    const FoundDeviceCallback& m_onNewDevice;
    const std::atomic<bool>* m_stop;
    std::vector<std::uint8_t> m_buffer;
    const Clock::time_point m_bound;
    bool m_reachedBound = false;  // the last wait ended at the bound, not after 3 quiet seconds
    SearchResult m_result;
    int m_newDevices = 0;
};

SearchResult searchOn(std::vector<Listener> listeners, std::vector<Adapter> skipped,
                      const FoundDeviceCallback& onNewDevice, const std::atomic<bool>* stop) {
    // With no bound socket the result is BindError with systemError 0, carrying the adapters that
    // failed.
    if (listeners.empty()) return {SearchStatus::BindError, {}, {}, std::move(skipped)};
    Search search(std::move(listeners), onNewDevice, stop);
    // takeAnswers runs only when all three requests went out without a stop and without reaching
    // the limit.
    if (search.sendRequests()) search.takeAnswers();
    SearchResult result = search.finish();
    result.skipped = std::move(skipped);
    return result;
}

}  // namespace

std::optional<DeviceInfo> acceptDiscoveryReply(const std::uint8_t* datagram, long size) {
    // Any size below the header, including a negative one, is refused.
    if (size < static_cast<long>(kHeaderSize)) return std::nullopt;
    const PacketHeader header = PacketHeader::decode(datagram);
    if (header.dataLen > kDeviceInfoSize) return std::nullopt;
    // The datagram must be exactly header plus payload; e.g. dataLen 100 requires a size of
    // exactly 116.
    if (header.dataLen + kHeaderSize != static_cast<std::size_t>(size)) return std::nullopt;
    return DeviceInfo::fromPayload(datagram + kHeaderSize, header.dataLen);
}

SearchResult runSearch(const std::string& bindAddress, const NewDeviceCallback& onNewDevice,
                       const std::atomic<bool>* stop) {
    ToolSocket socket = openToolSocket(bindAddress);
    // errno is read right after the failed open, before other calls can change it.
    if (!socket) return {SearchStatus::BindError, {}, {}, {}, errno};
    std::vector<Listener> listeners;
    listeners.push_back({std::move(socket), Adapter{{}, bindAddress}});
    // forward outlives the search because searchOn returns before it goes out of scope, so the
    // reference Search keeps to it stays valid.
    const FoundDeviceCallback forward = [&](const DeviceInfo& device, int index, const Adapter&) {
        if (onNewDevice) onNewDevice(device, index);
    };
    return searchOn(std::move(listeners), {}, forward, stop);
}

SearchResult runSearchAll(const std::vector<Adapter>& adapters,
                          const FoundDeviceCallback& onNewDevice, const std::atomic<bool>* stop) {
    std::vector<Listener> listeners;
    std::vector<Adapter> skipped;
    for (const Adapter& adapter : adapters) {
        ToolSocket socket = openToolSocket(adapter.address);
        // An adapter that cannot be bound is recorded in skipped, and the search goes on with the
        // others.
        if (socket)
            listeners.push_back({std::move(socket), adapter});
        else
            skipped.push_back(adapter);
    }
    return searchOn(std::move(listeners), std::move(skipped), onNewDevice, stop);
}

}  // namespace tandrel
