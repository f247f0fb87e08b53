#include "core/netconfig/icmp_echo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

namespace tandrel {
namespace {

constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kEchoReply = 0;
constexpr std::size_t kRequestSize = 12;  // 8-byte ICMP header + 4-byte millisecond tick
constexpr std::size_t kReceiveBuffer = 1024;

std::atomic<std::uint64_t> g_requestsSent{0};

using Clock = std::chrono::steady_clock;

net::Socket openIcmpSocket(IcmpSocketKind kind, bool& raw) {
    if (kind != IcmpSocketKind::Raw) {
        net::Socket datagram(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
        if (datagram || kind == IcmpSocketKind::Datagram) {
            raw = false;
            return datagram;
        }
    }
    raw = true;
    return net::Socket(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
}

std::array<std::uint8_t, kRequestSize> buildRequest(std::uint16_t identifier,
                                                    std::uint16_t sequence) {
    std::array<std::uint8_t, kRequestSize> packet{};
    packet[0] = kEchoRequest;
    packet[4] = static_cast<std::uint8_t>(identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    const auto tick = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
    for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<std::uint8_t>(tick >> (8 * i));
    const std::uint16_t sum = internetChecksum(packet.data(), packet.size());
    packet[2] = static_cast<std::uint8_t>(sum >> 8);
    packet[3] = static_cast<std::uint8_t>(sum);
    return packet;
}

std::uint16_t readBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

}  // namespace

std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += readBe16(data + i);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1]) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

EchoSweep::EchoSweep(IcmpSocketKind kind, std::chrono::milliseconds wait)
    : raw_(false),
      socket_(openIcmpSocket(kind, raw_)),
      identifier_(static_cast<std::uint16_t>(::getpid())),
      wait_(wait) {}

std::uint64_t EchoSweep::requestsSent() {
    return g_requestsSent.load();
}

void EchoSweep::start(std::uint32_t address) {
    if (!socket_) {
        failedSends_.push_back(address);
        return;
    }
    while (pending_.count(nextSequence_) || nextSequence_ == 0) ++nextSequence_;
    const std::uint16_t sequence = nextSequence_++;
    const auto packet = buildRequest(identifier_, sequence);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    const ssize_t sent = ::sendto(socket_.fd(), packet.data(), packet.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent != static_cast<ssize_t>(packet.size())) {
        failedSends_.push_back(address);
        return;
    }
    ++g_requestsSent;
    pending_[sequence] = Pending{address, Clock::now() + wait_};
}

std::optional<std::uint16_t> EchoSweep::receiveReply() {
    std::array<std::uint8_t, kReceiveBuffer> buffer{};
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = ::recvfrom(socket_.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got <= 0) return std::nullopt;
    std::size_t offset = 0;
    if (raw_) {  // a raw socket hands over the IP header too
        offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        if (offset < 20) return std::nullopt;
    }
    if (static_cast<std::size_t>(got) < offset + 8) return std::nullopt;
    const std::uint8_t* icmp = buffer.data() + offset;
    if (icmp[0] != kEchoReply || icmp[1] != 0) return std::nullopt;
    // The kernel sets and checks the identifier of a datagram socket itself.
    if (raw_ && readBe16(icmp + 4) != identifier_) return std::nullopt;
    const std::uint16_t sequence = readBe16(icmp + 6);
    const auto it = pending_.find(sequence);
    if (it == pending_.end() || it->second.address != ntohl(from.sin_addr.s_addr))
        return std::nullopt;
    return sequence;
}

void EchoSweep::finish(std::uint16_t sequence, bool inUse, const Done& done) {
    const auto it = pending_.find(sequence);
    if (it == pending_.end()) return;
    const std::uint32_t address = it->second.address;
    pending_.erase(it);
    done(address, inUse);
}

void EchoSweep::run(const Done& done) {
    for (;;) {
        while (!failedSends_.empty()) {
            const std::uint32_t address = failedSends_.front();
            failedSends_.erase(failedSends_.begin());
            done(address, false);
        }
        if (pending_.empty()) {
            if (failedSends_.empty()) return;
            continue;
        }
        auto next = std::min_element(pending_.begin(), pending_.end(), [](auto& a, auto& b) {
            return a.second.deadline < b.second.deadline;
        });
        const auto now = Clock::now();
        if (next->second.deadline <= now) {
            finish(next->first, false, done);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next->second.deadline - now);
        pollfd p{socket_.fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            finish(next->first, false, done);  // keeps the loop bounded if polling itself fails
            continue;
        }
        if (ready <= 0) continue;
        // Drain what arrived; errors reported on the socket are consumed by the read.
        for (int i = 0; i < 64; ++i) {
            pollfd again{socket_.fd(), POLLIN, 0};
            if (i > 0 && ::poll(&again, 1, 0) <= 0) break;
            if (const auto sequence = receiveReply()) finish(*sequence, true, done);
        }
    }
}

}  // namespace tandrel
