// IP preview of 100 rows against real kernel echo replies: once with no address in use, once
// with every second address in use. Prints wall time and echo requests sent. Run it inside a
// private namespace: scripts/netns build/default/tests/bench_ip_preview_bench
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/netconfig/batch_ip.h"
#include "core/netconfig/ip_probe.h"
#include "net_config_fakes.h"
#include "veth_peer.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

constexpr int kRows = 100;

struct Figures {
    double seconds;
    std::uint64_t probes;
    std::string first;
    std::string last;
};

Figures preview(const std::string& start) {
    DeviceRows rows;
    for (int i = 0; i < kRows; ++i)
        rows.addDevice(
            makeRecord("10.0.0." + std::to_string(i), "00:12:31:00:01:" + std::to_string(i)));
    const auto probesBefore = IpProbesSent();
    const auto begin = std::chrono::steady_clock::now();
    previewIpAddresses(rows, systemAddressProbe(), {ip(start), true, false});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    return {took.count(), IpProbesSent() - probesBefore, sourceText(rows.preview(0)),
            sourceText(rows.preview(kRows - 1))};
}

void report(const char* name, const Figures& f) {
    std::printf("%-28s rows %d  wall %.3f s  probes %llu  first %s  last %s\n", name, kRows,
                f.seconds, static_cast<unsigned long long>(f.probes), f.first.c_str(),
                f.last.c_str());
}

}  // namespace

int main() {
    // Peer addresses 10.88.1.10, .12, ..., two hundred addresses wide: every second one answers.
    std::vector<std::string> peer;
    for (int i = 0; i < kRows + 1; ++i) {
        const int host = 10 + 2 * i;
        peer.push_back("10.88." + std::to_string(1 + host / 256) + "." +
                       std::to_string(host % 256) + "/16");
    }
    VethPeer veth("10.88.0.1/16", peer);
    if (!veth.ok()) {
        std::fprintf(stderr, "run this inside scripts/netns: the veth pair could not be built\n");
        return 2;
    }
    std::printf("probe wait %lld ms\n", static_cast<long long>(kProbeWait.count()));
    report("no address in use", preview("10.88.9.10"));
    report("every second address in use", preview("10.88.1.10"));
    return 0;
}
