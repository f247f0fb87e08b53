/*
 * Answers the UDP side of a whole simulated fleet from one socket on its own serving thread. run
 * waits with ppoll on the socket and an eventfd. receiveAll hands each datagram to handle, which
 * logs it and dispatches by command to discovery, record commands or JSON exchanges. Those build
 * answer bytes per camera, taking its UdpFaults into account, and pass them to schedule. schedule
 * pushes them onto a min-heap of send times that sendDue drains, using IP_PKTINFO to send from the
 * camera's own address. m_queue is touched only on the serving thread, while the log and sink are
 * shared with callers under m_logMutex.
 */
#include "udp_responder.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fleet.h"
#include "json_merge.h"
#include "protocol/codes.h"

namespace tandrel::sim {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kJsonBlock = 64;
constexpr std::size_t kMaxDatagram = 65536;
constexpr std::size_t kMaxAnswer = 65507;               // the largest UDP payload over IPv4
constexpr std::chrono::microseconds kReplySpacing{40};  // between consecutive cameras' answers

// The JSON checksum computed bit by bit as the protocol describes it, independent of the
// client's zlib-based version so that each side checks the other.
std::uint32_t referenceChecksum(const std::uint8_t* data, std::size_t size) {
    // The register is shifted one bit at a time, low bit first, with no lookup table. Empty input
    // still runs the loop body once and returns ~0xFFFFFFFF, which is 0.
    std::uint32_t value = 0xFFFFFFFFu;
    std::size_t offset = 0;
    do {
        // Data is taken in 4096-byte pieces, and each piece starts its register from the previous
        // piece's complemented result. For example, 10000 bytes run as pieces of 4096, 4096 and
        // 1808.
        const std::size_t end = std::min(size, offset + 4096);
        std::uint32_t reg = value;
        for (; offset < end; ++offset) {
            for (int bit = 0; bit < 8; ++bit) {
                const bool low = ((reg ^ (data[offset] >> bit)) & 1u) != 0;
                reg = low ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
            }
        }
        value = ~reg;
    } while (offset < size);
    return value;
}

std::string sourceText(const sockaddr_in& from) {
    return net::addressText(from.sin_addr) + ":" + std::to_string(ntohs(from.sin_port));
}

std::vector<std::uint8_t> headerOnly(std::uint32_t cmd, std::uint32_t dataLen,
                                     std::uint8_t result) {
    PacketHeader header;
    header.cmd = cmd;
    header.dataLen = dataLen;
    header.result = result;
    const auto bytes = header.encode();
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> discoveryAnswer(const CameraRecord& record, const UdpFaults& faults) {
    // Three sizes are kept apart: announced is the dataLen the header claims (capped for the
    // copy), size is the datagram length, and the header itself carries faults.discoveryDataLen
    // uncapped. With the defaults, announced is 472 and size is 16 + 472 = 488.
    const std::size_t announced = std::min<std::size_t>(faults.discoveryDataLen, kMaxAnswer);
    const long total = static_cast<long>(kHeaderSize + announced) + faults.discoverySizeDelta;
    const std::size_t size =
        static_cast<std::size_t>(std::clamp<long>(total, 0, static_cast<long>(kMaxAnswer)));
    auto bytes = headerOnly(faults.discoveryCmd, faults.discoveryDataLen, 0);
    // The vector is grown to at least a header first so that the memcpy target exists even when
    // size is below 16. It is cut to size afterwards.
    bytes.resize(std::max(size, kHeaderSize), 0);
    // Never more than the record holds. With dataLen 600, 472 record bytes are copied and the
    // other 128 stay zero. With a delta of -20, only 452 bytes go out although 472 are announced.
    const std::size_t payload = std::min({bytes.size() - kHeaderSize, announced, kDeviceInfoSize});
    std::memcpy(bytes.data() + kHeaderSize, record.bytes().data(), payload);
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> jsonAnswer(std::uint32_t cmd, const std::string& mac,
                                     const std::string& json, bool badChecksum) {
    // The text is cut so that header, 64-byte block and text together stay within one IPv4 UDP
    // payload.
    const std::size_t length = std::min(json.size(), kMaxAnswer - kHeaderSize - kJsonBlock);
    auto bytes = headerOnly(cmd, static_cast<std::uint32_t>(kJsonBlock + length), 0);
    // The zero fill leaves the MAC field NUL-terminated, because at most 23 bytes are copied into
    // it.
    bytes.resize(kHeaderSize + kJsonBlock + length, 0);
    std::uint8_t* block = bytes.data() + kHeaderSize;
    writeLe32(block, udp::kJsonMarker);
    std::memcpy(block + 4, mac.data(), std::min<std::size_t>(mac.size(), 23));
    // Block layout: marker at 0, MAC at 4, text length at 28, checksum at 32, text from 64.
    writeLe32(block + 28, static_cast<std::uint32_t>(length));
    std::memcpy(block + kJsonBlock, json.data(), length);
    std::uint32_t checksum = referenceChecksum(block + kJsonBlock, length);
    // XOR with a nonzero constant always changes the value, so a bad-checksum answer never
    // matches.
    if (badChecksum) checksum ^= 0x5A5A5A5Au;
    writeLe32(block + 32, checksum);
    return bytes;
}

// A "greater than" ordering on due times. Used with push_heap and pop_heap, it keeps the earliest
// due entry at the front of the heap.
bool later(const auto& a, const auto& b) {
    return a.due > b.due;
}

}  // namespace

std::uint32_t UdpLogEntry::cmd() const {
    // The first four bytes of the datagram, little-endian; 0 for anything shorter than a header.
    return datagram.size() >= kHeaderSize ? readLe32(datagram.data()) : 0;
}

std::optional<CameraRecord> UdpLogEntry::record() const {
    if (datagram.size() != kHeaderSize + kDeviceInfoSize) return std::nullopt;
    return CameraRecord::fromPayload(datagram.data() + kHeaderSize, kDeviceInfoSize);
}

std::string UdpLogEntry::jsonText() const {
    // Everything after the 64-byte block, regardless of the length field the block carries.
    if (datagram.size() < kHeaderSize + kJsonBlock) return {};
    const auto* text = reinterpret_cast<const char*>(datagram.data() + kHeaderSize + kJsonBlock);
    return std::string(text, datagram.size() - kHeaderSize - kJsonBlock);
}

UdpResponder::UdpResponder(Fleet& fleet) : m_fleet(fleet) {}

UdpResponder::~UdpResponder() {
    stop();
}

bool UdpResponder::start() {
    // A second start while running does nothing and reports success.
    if (m_running) return true;
    m_socket = net::Socket::udp();
    if (!m_socket) return false;
    const int on = 1;
    ::setsockopt(m_socket.fd(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    ::setsockopt(m_socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const sockaddr_in any = net::makeAddress(in_addr{htonl(INADDR_ANY)}, kDevicePort);
    if (::bind(m_socket.fd(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        m_socket.close();
        return false;
    }
    // The eventfd exists only to wake ppoll when stop is called.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        m_socket.close();
        return false;
    }
    // The flag is set before the thread starts; otherwise run could see it still false and return
    // at once.
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void UdpResponder::stop() {
    // exchange lets only the first caller past, so stop from the destructor after an explicit stop
    // is harmless.
    if (!m_running.exchange(false)) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wakeFd, &one, sizeof one);
    // The thread is joined before the descriptors are closed and the queue is cleared, because it
    // uses all three.
    m_thread.join();
    ::close(m_wakeFd);
    m_wakeFd = -1;
    m_socket.close();
    m_queue.clear();
}

std::vector<UdpLogEntry> UdpResponder::log() const {
    std::lock_guard lock(m_logMutex);
    return m_log;
}

std::vector<UdpLogEntry> UdpResponder::log(int camera) const {
    std::lock_guard lock(m_logMutex);
    std::vector<UdpLogEntry> entries;
    for (const auto& entry : m_log) {
        // Discovery entries count for every camera, so they appear in each camera's log.
        if (entry.everyCamera ||
            std::find(entry.cameras.begin(), entry.cameras.end(), camera) != entry.cameras.end())
            entries.push_back(entry);
    }
    return entries;
}

void UdpResponder::clearLog() {
    std::lock_guard lock(m_logMutex);
    m_log.clear();
}

void UdpResponder::setLogSink(std::function<void(const UdpLogEntry&)> sink) {
    std::lock_guard lock(m_logMutex);
    // Takes the same lock as handle, so a new sink is never swapped in while handle is reading it.
    m_sink = std::move(sink);
}

void UdpResponder::run() {
    using namespace std::chrono_literals;
    while (m_running) {
        // With an empty queue, ppoll wakes at least once a second. Otherwise it wakes when the
        // earliest answer is due, never waiting less than zero.
        std::chrono::nanoseconds left = 1s;
        if (!m_queue.empty())
            left =
                std::clamp<std::chrono::nanoseconds>(m_queue.front().due - Clock::now(), 0ns, 1s);
        const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                               static_cast<long>(left.count() % 1'000'000'000)};
        pollfd fds[2] = {{m_socket.fd(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int ready = ::ppoll(fds, 2, &timeout, nullptr);
        // Checked straight after the wait, so a stop never triggers one more receive or send.
        if (!m_running) break;
        if (ready > 0 && (fds[0].revents & POLLIN)) receiveAll();
        // Runs on every wake, including timeouts, because timeouts are how queued answers fall
        // due.
        sendDue();
    }
}

void UdpResponder::receiveAll() {
    std::vector<std::uint8_t> buffer(kMaxDatagram);
    // Reads without blocking until the socket is empty, at most 256 datagrams per wake, so due
    // answers still go out during a flood of requests.
    for (int budget = 256; budget > 0; --budget) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(m_socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Any error, including "no more data", ends this round.
        if (n < 0) return;
        handle(buffer.data(), static_cast<std::size_t>(n), from);
    }
}

void UdpResponder::handle(const std::uint8_t* data, std::size_t size, const sockaddr_in& from) {
    UdpLogEntry entry;
    entry.time = std::chrono::system_clock::now();
    entry.source = sourceText(from);
    entry.datagram.assign(data, data + size);
    // Every datagram is logged, even one shorter than a header or with an unknown command; such
    // entries name no camera.
    if (size >= kHeaderSize) {
        const PacketHeader header = PacketHeader::decode(data);
        const std::uint8_t* payload = data + kHeaderSize;
        const std::size_t payloadSize = size - kHeaderSize;
        switch (header.cmd) {
            case udp::kSearch:
                entry.everyCamera = true;
                answerDiscovery(from);
                break;
            case udp::kSetNetwork:
            case udp::kReboot:
            case udp::kSetTime:
            case udp::kResetIp:
            case udp::kSetSerial:
            case udp::kFactoryAndIpReset:
                // A record command is acted on only when both the announced and the actual payload
                // are exactly one record. Otherwise it is logged with no cameras.
                if (header.dataLen == kDeviceInfoSize && payloadSize == kDeviceInfoSize)
                    entry.cameras = applyRecordCommand(
                        header.cmd, CameraRecord::fromPayload(payload, payloadSize), from);
                break;
            case udp::kSetJson:
            case udp::kGetJson:
                entry.cameras = answerJson(header.cmd, payload, payloadSize, from);
                break;
            default:
                break;
        }
    }
    // The sink is copied under the lock and called outside it, so a sink may call log() without
    // deadlocking on the non-recursive mutex.
    std::function<void(const UdpLogEntry&)> sink;
    {
        std::lock_guard lock(m_logMutex);
        m_log.push_back(entry);
        sink = m_sink;
    }
    if (sink) sink(entry);
}

void UdpResponder::answerDiscovery(const sockaddr_in& from) {
    struct Answer {
        Sender sender;
        UdpFaults faults;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Answer> answers;
    // Silent cameras are left out here, so they also take no place in the spacing below.
    m_fleet.forEachCamera([&](int, Camera& camera) {
        if (camera.udpSilent()) return;
        answers.push_back({{camera.address, camera.answerByBroadcast},
                           camera.udpFaults,
                           discoveryAnswer(camera.record, camera.udpFaults)});
    });
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const Answer& answer = answers[i];
        // The i-th answering camera is delayed 40 µs per place. With 100 cameras, the last answer
        // leaves 3.96 ms after the first, plus each camera's own answerDelay.
        const auto delay = answer.faults.answerDelay + kReplySpacing * static_cast<long>(i);
        schedule(delay, answer.faults.repeat, from, answer.sender, answer.bytes);
        // Flood copies are sent once each. With floodCount 2 and a 1 s period, the answer leaves
        // at delay, delay + 1 s and delay + 2 s.
        for (int k = 1; k <= answer.faults.floodCount; ++k)
            schedule(delay + answer.faults.floodPeriod * k, 1, from, answer.sender, answer.bytes);
    }
}

std::vector<int> UdpResponder::applyRecordCommand(std::uint32_t cmd, const CameraRecord& record,
                                                  const sockaddr_in& from) {
    struct Ack {
        Sender sender;
        UdpFaults faults;
    };
    std::vector<int> matched;
    std::vector<Ack> acks;
    const std::string mac = record.rawText(CameraRecord::kMac);
    m_fleet.forEachCamera([&](int index, Camera& camera) {
        // Cameras are matched by their MAC text, so several cameras sharing a MAC all act on the
        // request.
        if (camera.record.rawText(CameraRecord::kMac) != mac) return;
        matched.push_back(index);
        // A silent camera still counts as reached in the log but neither applies nor answers.
        if (camera.udpSilent()) return;
        CameraRecord& own = camera.record;
        const bool applies =
            camera.udpFaults.setNetworkResult == 0 && !camera.udpFaults.ignoreSetNetwork;
        switch (cmd) {
            case udp::kSetNetwork:
                if (applies) {
                    own.setRawText(CameraRecord::kIp, record.rawText(CameraRecord::kIp));
                    own.setRawText(CameraRecord::kNetmask, record.rawText(CameraRecord::kNetmask));
                    own.setRawText(CameraRecord::kGateway, record.rawText(CameraRecord::kGateway));
                    own.setDhcp(record.dhcp());
                }
                // Only set-network is acknowledged, and the acknowledgement carries
                // setNetworkResult whether or not the values were applied.
                if (!camera.udpFaults.noSetNetworkAck)
                    acks.push_back({{camera.address, camera.answerByBroadcast}, camera.udpFaults});
                break;
            case udp::kSetSerial:
                if (!camera.udpFaults.ignoreSerial)
                    own.setRawText(CameraRecord::kSerial, record.rawText(CameraRecord::kSerial));
                break;
            case udp::kSetTime:
                camera.clock = record.clockFields();
                break;
            case udp::kReboot:
            case udp::kResetIp:
            case udp::kFactoryAndIpReset:
                camera.restart();  // otherwise only logged
                break;
            default:
                break;
        }
    });
    for (const Ack& ack : acks) {
        // A short acknowledgement announces 4 payload bytes but is built from the header alone.
        const std::uint32_t dataLen = ack.faults.shortSetNetworkAck ? 4 : 0;
        schedule(ack.faults.answerDelay, ack.faults.repeat, from, ack.sender,
                 headerOnly(udp::kSetNetworkAck, dataLen, ack.faults.setNetworkResult));
    }
    return matched;
}

std::vector<int> UdpResponder::answerJson(std::uint32_t cmd, const std::uint8_t* payload,
                                          std::size_t size, const sockaddr_in& from) {
    std::vector<int> matched;
    // A payload without the 64-byte block or the marker is ignored and names no camera.
    if (size < kJsonBlock || readLe32(payload) != udp::kJsonMarker) return matched;
    const char* macBegin = reinterpret_cast<const char*>(payload + 4);
    // Reads the MAC up to its first NUL within 24 bytes.
    const std::string mac(macBegin, std::find(macBegin, macBegin + 24, '\0'));
    const std::size_t length = readLe32(payload + 28);
    const std::uint8_t* text = payload + kJsonBlock;
    const bool isWrite = cmd == udp::kSetJson;
    // A write whose text or checksum does not add up is dropped, as a device would.
    if (isWrite &&
        (length != size - kJsonBlock || referenceChecksum(text, length) != readLe32(payload + 32)))
        return matched;
    const std::string update =
        isWrite ? std::string(reinterpret_cast<const char*>(text), length) : std::string();
    struct Answer {
        Sender sender;
        UdpFaults faults;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Answer> answers;
    m_fleet.forEachCamera([&](int index, Camera& camera) {
        if (camera.record.rawText(CameraRecord::kMac) != mac) return;
        matched.push_back(index);
        if (camera.udpSilent()) return;
        // The merge happens before the jsonSilent check, so a silent camera still takes the write.
        // The answer to both reads and writes carries the camera's whole JSON after the merge.
        if (isWrite) camera.json = mergeJsonObject(camera.json, update);
        if (camera.udpFaults.jsonSilent) return;
        answers.push_back({{camera.address, camera.answerByBroadcast},
                           camera.udpFaults,
                           jsonAnswer(cmd, mac, camera.json, camera.udpFaults.badJsonChecksum)});
    });
    for (const Answer& answer : answers)
        schedule(answer.faults.answerDelay, answer.faults.repeat, from, answer.sender,
                 answer.bytes);
    return matched;
}

void UdpResponder::schedule(Clock::duration delay, int repeat, const sockaddr_in& to,
                            const Sender& sender, std::vector<std::uint8_t> bytes) {
    // One due time serves every repeat, so repeated copies leave back to back.
    const auto due = Clock::now() + delay;
    const auto address = net::parseIpv4(sender.source);
    // A broadcast answer keeps the requester's port, so the request's sender can still receive it.
    const sockaddr_in destination =
        sender.broadcast ? net::makeAddress(in_addr{INADDR_BROADCAST}, ntohs(to.sin_port)) : to;
    // A repeat of zero or less queues nothing.
    for (int i = 0; i < std::max(repeat, 0); ++i) {
        m_queue.push_back({due, destination, address, bytes});
        std::push_heap(m_queue.begin(), m_queue.end(),
                       [](const auto& a, const auto& b) { return later(a, b); });
    }
}

void UdpResponder::sendDue() {
    const auto now = Clock::now();
    const auto cmp = [](const auto& a, const auto& b) { return later(a, b); };
    // Sends every entry whose time has come, earliest first. Later entries wait for the next wake.
    while (!m_queue.empty() && m_queue.front().due <= now) {
        std::pop_heap(m_queue.begin(), m_queue.end(), cmp);
        Outgoing out = std::move(m_queue.back());
        m_queue.pop_back();

        iovec iov{out.bytes.data(), out.bytes.size()};
        // alignas keeps the control buffer suitably aligned for the cmsghdr that CMSG_FIRSTHDR
        // points into it.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr message{};
        message.msg_name = &out.destination;
        message.msg_namelen = sizeof out.destination;
        message.msg_iov = &iov;
        message.msg_iovlen = 1;
        if (out.source) {
            // Answer from the camera's own address, as a separate device would.
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = IPPROTO_IP;
            header->cmsg_type = IP_PKTINFO;
            header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo info{};
            info.ipi_spec_dst = *out.source;
            std::memcpy(CMSG_DATA(header), &info, sizeof info);
        }
        // If sending from the camera's address fails, the same answer is sent again without a
        // source, leaving the choice to the system. A failure without a source is dropped.
        if (::sendmsg(m_socket.fd(), &message, MSG_NOSIGNAL) < 0 && out.source) {
            message.msg_control = nullptr;
            message.msg_controllen = 0;
            ::sendmsg(m_socket.fd(), &message, MSG_NOSIGNAL);
        }
    }
}

}  // namespace tandrel::sim
