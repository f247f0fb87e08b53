#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/netconfig/icmp_echo.h"

namespace tandrel {

// How long one probe waits for the echo reply. A live host on the LAN that first has to be
// found by ARP answers the ARP request and then the echo well within this; the wait ends early
// as soon as the reply arrives, so only free addresses cost the full second.
inline constexpr std::chrono::milliseconds kProbeWait{1000};

// Process-wide record of probe results by host-order address, kept until cleared. Safe to use
// from several threads.
class IpProbeCache {
  public:
    std::optional<bool> find(std::uint32_t address) const;
    void store(std::uint32_t address, bool inUse);
    void clear();
    std::size_t size() const;

  private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint32_t, bool> m_inUse;
};

IpProbeCache& ipProbeCache();
void ClearIpProbeCache();

// True when the address answers an ICMP echo within kProbeWait. Cached results are returned
// without a probe. Without any usable ICMP socket the answer is "not in use".
bool ProbeIpInUse(std::uint32_t address);

// Probes every listed address that the cache does not hold yet, all at once, and caches the
// results; later ProbeIpInUse calls then answer from the cache.
void ProbeIpsAhead(const std::vector<std::uint32_t>& addresses);

// Fills the cache with exactly the probes that walking up from `start` to `last` with
// ProbeIpInUse would make until `count` free addresses are found, sending them in parallel: an
// address is probed only once the results so far show that the walk would reach it. A stop
// request sends no further probe.
void ProbeUntilFree(std::uint32_t start, std::uint32_t last, int count, std::stop_token stop = {});

// Which ICMP socket kind the probes use (Auto unless a test pins one).
void setIcmpSocketKind(IcmpSocketKind kind);

// The adapter the probes go through: every echo request leaves through its interface, so an
// address is looked for on that adapter's segment even when another adapter's subnet or no
// route at all would claim it. Empty, 0.0.0.0 or an address that is not this host's: the
// system's routes choose. A change of adapter forgets the cached results, which were found
// on another segment. Thread-safe.
void setProbeAdapter(const std::string& adapterAddress);

// Echo requests sent by every probe of this process so far.
std::uint64_t IpProbesSent();

// The probe as the operations use it; tests substitute a scripted one.
class AddressProbe {
  public:
    virtual ~AddressProbe() = default;
    virtual void clearCache() = 0;
    // The adapter of the device the next probes are made for (see setProbeAdapter).
    virtual void useAdapter(const std::string&) {}
    virtual bool inUse(std::uint32_t address) = 0;
    // Optional parallel look-ahead; must leave every later inUse answer unchanged.
    virtual void probeAhead(const std::vector<std::uint32_t>&) {}
    virtual void probeUntilFree(std::uint32_t /*start*/, std::uint32_t /*last*/, int /*count*/,
                                std::stop_token) {}
};

// The real probe: ProbeIpInUse and its cache.
AddressProbe& systemAddressProbe();

}  // namespace tandrel
