/*
 * Sends ICMP echo requests and matches their replies to tell whether an address is in use.
 * EchoSweep opens one socket, datagram or raw. start sends a request under a fresh sequence number
 * and records its address and deadline in m_pending. run then polls until every pending probe has
 * either been matched by receiveReply or has passed its deadline, reporting each one through
 * finish. Sends that fail are queued and reported as not in use at the next run step. A
 * process-wide atomic counts every request that left.
 */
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

// With Auto, a datagram socket is kept if it opened. With Datagram, it is returned even when
// invalid, so a pinned kind never turns raw. `raw` tells the caller whether replies will start
// with an IP header.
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

// Type 8, code 0. The identifier and sequence go big-endian into bytes 4–7, and the low 32 bits of
// the steady-clock millisecond count go little-endian into the payload. The checksum field is
// still zero while the sum is taken, then stored big-endian.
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

// Adds the data as big-endian 16-bit words, and an odd last byte counts as the high byte of a
// zero-padded word. Carries fold back until the sum fits in 16 bits. For example, 0x1FFFE folds to
// 0xFFFF, whose complement 0x0000 is returned.
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += readBe16(data + i);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1]) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// The identifier is the process ID cut to 16 bits. Only receiveReply on a raw socket compares it.
EchoSweep::EchoSweep(IcmpSocketKind kind, std::chrono::milliseconds wait,
                     const std::string& interfaceName)
    : m_raw(false),
      m_socket(openIcmpSocket(kind, m_raw)),
      m_identifier(static_cast<std::uint16_t>(::getpid())),
      m_wait(wait) {
    // A kernel that keeps this option to privileged users leaves the probe to the routes.
    if (m_socket && !interfaceName.empty())
        ::setsockopt(m_socket.fd(), SOL_SOCKET, SO_BINDTODEVICE, interfaceName.c_str(),
                     static_cast<socklen_t>(interfaceName.size()));
}

std::uint64_t EchoSweep::requestsSent() {
    return g_requestsSent.load();
}

// Without a socket, or when sendto does not take the whole packet, the address goes to
// m_failedSends and nothing is pending for it; run then reports it as not in use.
void EchoSweep::start(std::uint32_t address) {
    if (!m_socket) {
        m_failedSends.push_back(address);
        return;
    }
    while (m_pending.count(m_nextSequence) || m_nextSequence == 0) ++m_nextSequence;
    // The loop above skips 0 and every sequence still pending, so after the counter wraps past
    // 65535, a live probe's number is not handed out again.
    const std::uint16_t sequence = m_nextSequence++;
    const auto packet = buildRequest(m_identifier, sequence);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    const ssize_t sent = ::sendto(m_socket.fd(), packet.data(), packet.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent != static_cast<ssize_t>(packet.size())) {
        m_failedSends.push_back(address);
        return;
    }
    ++g_requestsSent;
    // The deadline counts from this send, so probes that done starts later in a run still get the
    // full wait.
    m_pending[sequence] = Pending{address, Clock::now() + m_wait};
}

// Reads one datagram without blocking. On a raw socket, the IHL nibble times four is the IP header
// length (0x45 gives 20), and anything under 20 is dropped. A reply counts only if it is an echo
// reply with code 0, carries a pending sequence, and comes from the address that sequence went to.
std::optional<std::uint16_t> EchoSweep::receiveReply() {
    std::array<std::uint8_t, kReceiveBuffer> buffer{};
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = ::recvfrom(m_socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got <= 0) return std::nullopt;
    std::size_t offset = 0;
    if (m_raw) {  // a raw socket hands over the IP header too
        offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        if (offset < 20) return std::nullopt;
    }
    if (static_cast<std::size_t>(got) < offset + 8) return std::nullopt;
    const std::uint8_t* icmp = buffer.data() + offset;
    if (icmp[0] != kEchoReply || icmp[1] != 0) return std::nullopt;
    // The kernel sets and checks the identifier of a datagram socket itself.
    if (m_raw && readBe16(icmp + 4) != m_identifier) return std::nullopt;
    const std::uint16_t sequence = readBe16(icmp + 6);
    const auto it = m_pending.find(sequence);
    if (it == m_pending.end() || it->second.address != ntohl(from.sin_addr.s_addr))
        return std::nullopt;
    return sequence;
}

// The entry is erased before done runs, so a duplicate reply for the same sequence finds nothing,
// and a done that starts probes sees the map without it.
void EchoSweep::finish(std::uint16_t sequence, bool inUse, const Done& done) {
    const auto it = m_pending.find(sequence);
    if (it == m_pending.end()) return;
    const std::uint32_t address = it->second.address;
    m_pending.erase(it);
    done(address, inUse);
}

// Each pass first reports queued failed sends, and returns once nothing is pending. Otherwise it
// retires the probe with the earliest deadline if that deadline has passed, or polls until that
// deadline.
void EchoSweep::run(const Done& done) {
    for (;;) {
        while (!m_failedSends.empty()) {
            const std::uint32_t address = m_failedSends.front();
            m_failedSends.erase(m_failedSends.begin());
            done(address, false);
        }
        if (m_pending.empty()) {
            if (m_failedSends.empty()) return;
            continue;
        }
        auto next = std::min_element(m_pending.begin(), m_pending.end(), [](auto& a, auto& b) {
            return a.second.deadline < b.second.deadline;
        });
        const auto now = Clock::now();
        if (next->second.deadline <= now) {
            finish(next->first, false, done);
            continue;
        }
        // Rounds up, so 0.4 ms left polls for 1 ms instead of 0, which would spin until the
        // deadline passes.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next->second.deadline - now);
        pollfd p{m_socket.fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            finish(next->first, false, done);  // keeps the loop bounded if polling itself fails
            continue;
        }
        // A timeout or an interrupted poll goes back to the top, where the deadline check retires
        // the expired probe.
        if (ready <= 0) continue;
        // Drain what arrived; errors reported on the socket are consumed by the read.
        for (int i = 0; i < 64; ++i) {
            pollfd again{m_socket.fd(), POLLIN, 0};
            // Reads at most 64 datagrams per wakeup: the first straight after the waking poll, and
            // further ones only while a zero-timeout poll still reports data.
            if (i > 0 && ::poll(&again, 1, 0) <= 0) break;
            // Datagrams that do not match are read and dropped, so stray ICMP traffic leaves the
            // socket without marking any address.
            if (const auto sequence = receiveReply()) finish(*sequence, true, done);
        }
    }
}

}  // namespace tandrel
