/*
 * Runs address-in-use probes on EchoSweep and keeps their results in one process-wide cache.
 * Single checks, the parallel look-ahead and the walk for free addresses all consult the cache
 * first and store each outcome in it, so a repeated address costs no request. The socket kind and
 * the interface are global settings, read each time a sweep is made, and a change of adapter
 * empties the cache.
 */
#include "core/netconfig/ip_probe.h"

#include <atomic>

#include "protocol/net/interfaces.h"
#include "protocol/net/socket.h"

namespace tandrel {
namespace {

std::atomic<IcmpSocketKind> g_socketKind{IcmpSocketKind::Auto};

// The probes' adapter and the interface that carries it.
std::mutex g_adapterMutex;
std::string g_probeAdapter;
std::string g_probeInterface;

// Copied under the lock because setProbeAdapter may change it from another thread.
std::string probeInterface() {
    std::lock_guard lock(g_adapterMutex);
    return g_probeInterface;
}

// Each probe call builds a fresh sweep, so a new socket kind or adapter applies from the next call
// on.
EchoSweep makeSweep() {
    return EchoSweep(g_socketKind, kProbeWait, probeInterface());
}

class SystemAddressProbe final : public AddressProbe {
  public:
    void clearCache() override { ClearIpProbeCache(); }
    void useAdapter(const std::string& adapterAddress) override { setProbeAdapter(adapterAddress); }
    bool inUse(std::uint32_t address) override { return ProbeIpInUse(address); }
    void probeAhead(const std::vector<std::uint32_t>& addresses) override {
        ProbeIpsAhead(addresses);
    }
    void probeUntilFree(std::uint32_t start, std::uint32_t last, int count,
                        std::stop_token stop) override {
        ProbeUntilFree(start, last, count, std::move(stop));
    }
};

}  // namespace

std::optional<bool> IpProbeCache::find(std::uint32_t address) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_inUse.find(address);
    if (it == m_inUse.end()) return std::nullopt;
    return it->second;
}

void IpProbeCache::store(std::uint32_t address, bool inUse) {
    std::lock_guard lock(m_mutex);
    m_inUse[address] = inUse;
}

void IpProbeCache::clear() {
    std::lock_guard lock(m_mutex);
    m_inUse.clear();
}

std::size_t IpProbeCache::size() const {
    std::lock_guard lock(m_mutex);
    return m_inUse.size();
}

IpProbeCache& ipProbeCache() {
    static IpProbeCache cache;
    return cache;
}

void ClearIpProbeCache() {
    ipProbeCache().clear();
}

void setIcmpSocketKind(IcmpSocketKind kind) {
    g_socketKind = kind;
}

void setProbeAdapter(const std::string& adapterAddress) {
    std::string interface;
    if (const auto address = net::parseIpv4(adapterAddress);
        address && address->s_addr != htonl(INADDR_ANY)) {
        if (const auto owner = net::interfaceOwning(*address)) interface = owner->name;
    }
    {
        std::lock_guard lock(g_adapterMutex);
        if (adapterAddress == g_probeAdapter) return;
        g_probeAdapter = adapterAddress;
        g_probeInterface = interface;
    }
    // Cleared after the adapter lock is released; the cache guards itself with its own mutex.
    ClearIpProbeCache();
}

std::uint64_t IpProbesSent() {
    return EchoSweep::requestsSent();
}

bool ProbeIpInUse(std::uint32_t address) {
    if (const auto cached = ipProbeCache().find(address)) return *cached;
    ProbeIpsAhead({address});
    // The sweep stores a result for every address it started, failed sends included as not in use,
    // so this lookup normally finds one.
    return ipProbeCache().find(address).value_or(false);
}

// Cached addresses are not sent again. An uncached address listed twice is probed twice, and the
// later result stays.
void ProbeIpsAhead(const std::vector<std::uint32_t>& addresses) {
    EchoSweep sweep = makeSweep();
    for (const std::uint32_t address : addresses)
        if (!ipProbeCache().find(address)) sweep.start(address);
    sweep.run([](std::uint32_t address, bool inUse) { ipProbeCache().store(address, inUse); });
}

void ProbeUntilFree(std::uint32_t start, std::uint32_t last, int count, std::stop_token stop) {
    if (count <= 0 || last < start) return;
    EchoSweep sweep = makeSweep();
    // The walk takes candidates start, start+1, ..., last; `next` is the first one not yet
    // looked at. Every address in flight may still turn out free, so a further address is
    // needed only while the free ones found plus those in flight stay below `count`.
    std::uint64_t next = start;
    int found = 0;
    int inFlight = 0;
    auto fill = [&] {
        while (found + inFlight < count && next <= last && !stop.stop_requested()) {
            const auto candidate = static_cast<std::uint32_t>(next++);
            if (const auto cached = ipProbeCache().find(candidate)) {
                if (!*cached) ++found;
                continue;
            }
            sweep.start(candidate);
            ++inFlight;
        }
    };
    fill();
    // done refills, so each finished probe may start the next candidate within the same run.
    sweep.run([&](std::uint32_t address, bool inUse) {
        ipProbeCache().store(address, inUse);
        --inFlight;
        if (!inUse) ++found;
        fill();
    });
}

AddressProbe& systemAddressProbe() {
    static SystemAddressProbe probe;
    return probe;
}

}  // namespace tandrel
