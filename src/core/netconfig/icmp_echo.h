#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/net/socket.h"

namespace tandrel {

// Which kind of ICMP socket the probe opens. Auto tries the unprivileged datagram socket first
// and falls back to a raw one; tests pin a kind to cover both paths.
enum class IcmpSocketKind { Auto, Datagram, Raw };

// Internet checksum (one's complement of the one's-complement sum of 16-bit words).
std::uint16_t internetChecksum(const std::uint8_t* data, std::size_t size);

// A set of ICMP echo requests in flight on one socket. Each probe ends either with an echo
// reply from its own address (in use) or when its wait runs out (not in use). Replies are
// matched by sender and sequence number, so many probes share the socket without mixing up
// their answers, and stray ICMP traffic never marks an address.
class EchoSweep {
  public:
    using Done = std::function<void(std::uint32_t address, bool inUse)>;

    // With an interface name the requests leave through that interface only, and an address
    // that no route leads to is looked for on that interface's link, as on a segment whose
    // devices are outside the adapter's subnet.
    EchoSweep(IcmpSocketKind kind, std::chrono::milliseconds wait,
              const std::string& interfaceName = {});

    // False when no ICMP socket could be opened; every probe then reports "not in use".
    bool usable() const { return m_socket.valid(); }

    // Sends one echo request to a host-order address. A failed send finishes the probe as
    // "not in use" at the next run step.
    void start(std::uint32_t address);

    // Runs until every probe has finished, calling `done` once per probe in the order the
    // results arrive. `done` may start further probes.
    void run(const Done& done);

    // Echo requests handed to the network by all sweeps of this process.
    static std::uint64_t requestsSent();

  private:
    struct Pending {
        std::uint32_t address;
        std::chrono::steady_clock::time_point deadline;
    };

    std::optional<std::uint16_t> receiveReply();  // sequence number of a matching reply
    void finish(std::uint16_t sequence, bool inUse, const Done& done);

    bool m_raw = false;  // declared before m_socket, whose initialiser sets it
    net::Socket m_socket;
    std::uint16_t m_identifier = 0;
    std::uint16_t m_nextSequence = 1;
    std::chrono::milliseconds m_wait;
    std::map<std::uint16_t, Pending> m_pending;
    std::vector<std::uint32_t> m_failedSends;
};

}  // namespace tandrel
