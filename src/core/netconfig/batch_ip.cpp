#include "core/netconfig/batch_ip.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "core/netconfig/ip_conflict.h"
#include "core/netconfig/network_checks.h"
#include "core/run_rows.h"
#include "core/status_texts.h"
#include "core/text_helpers.h"
#include "protocol/netlib_udp.h"

namespace tandrel {
namespace {

struct RowPlan {
    bool hasRecord = false;
    DeviceInfo record;
    std::string newIp;
    std::string currentIp;
    std::string adapter;  // the adapter that reaches the device
    bool sharedMac = false;
};

// The adapter that reaches a row's device: the chosen one, or with the choice "all" the one
// that found it.
std::string rowAdapter(const SelectedRows& rows, int row, const std::string& chosen) {
    const std::optional<FoundDevice> device = rows.device(row);
    return device ? adapterAddressOf(*device, chosen) : chosen;
}

template <typename Range>
bool allEqual(const Range& texts) {
    return std::adjacent_find(texts.begin(), texts.end(), std::not_equal_to<>()) == texts.end();
}

// The addresses an apply will probe, for one parallel look-ahead. An address that some row's
// device holds now is left out: an earlier send of the run may move that device away, and
// only a probe made at its turn sees the network as the run has left it. Every other answer
// is the same whenever it is asked, so probing it early changes no decision.
std::vector<std::uint32_t> addressesToProbeAhead(const std::vector<RowPlan>& plans) {
    std::set<std::uint32_t> current;
    for (const RowPlan& plan : plans) {
        std::uint32_t address = 0;
        if (TextToIp(plan.currentIp, address)) current.insert(address);
    }
    std::set<std::uint32_t> ahead;
    for (const RowPlan& plan : plans) {
        std::uint32_t address = 0;
        if (plan.hasRecord && plan.newIp != plan.currentIp && TextToIp(plan.newIp, address) &&
            !current.count(address))
            ahead.insert(address);
    }
    return {ahead.begin(), ahead.end()};
}

}  // namespace

bool previewIpAddresses(SelectedRows& rows, AddressProbe& probe, const IpPreviewOptions& options,
                        std::stop_token stop) {
    rows.clearResultColumns(true);
    if (!isAcceptableNewIp(options.start)) return false;
    if (options.mask != 0 && subnetAddressRefusal(options.start, options.mask)) return false;
    probe.clearCache();
    const int count = rows.rowCount();
    const std::string chosen =
        options.adapterAddress.empty() ? localAddress() : options.adapterAddress;
    std::vector<std::string> adapters;
    for (int row = 0; row < count; ++row) adapters.push_back(rowAdapter(rows, row, chosen));
    const std::uint32_t last = lastAssignableAddress(options.start, options.mask);
    // The parallel look-ahead walks one segment; rows on several adapters probe at their turn.
    if (options.skipUsed && count > 0 && allEqual(adapters)) {
        probe.useAdapter(adapters.front());
        probe.probeUntilFree(options.start, last, options.sameIp ? 1 : count, stop);
    }
    // Wide enough to step past the last address of the whole range.
    std::uint64_t address = options.start;
    for (int row = 0; row < count && !stop.stop_requested(); ++row) {
        if (options.skipUsed) {
            probe.useAdapter(adapters[static_cast<std::size_t>(row)]);
            while (address <= last && !stop.stop_requested() &&
                   probe.inUse(static_cast<std::uint32_t>(address)))
                ++address;
            if (stop.stop_requested()) break;
        }
        if (address > last) {
            rows.setStatus(row, RowStatus::skipped(kStatusNotSet));
            continue;
        }
        rows.setPreview(row, UiText::verbatim(IpToText(static_cast<std::uint32_t>(address))));
        if (!options.sameIp) ++address;
    }
    return true;
}

RowCounts applyIpAddresses(SelectedRows& liveRows, AddressProbe& probe, Prompter& prompter,
                           RecordSender& sender, const NetworkSettings& settings,
                           const std::string& adapterAddress, std::stop_token stop) {
    RunRows rows(liveRows);
    RowCounts counts;
    rows.clearResultColumns(false);
    probe.clearCache();
    ConflictChoice choice = ConflictChoice::None;

    std::vector<RowPlan> plans(static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        RowPlan& plan = plans[static_cast<std::size_t>(row)];
        const std::optional<FoundDevice> device = rows.device(row);
        plan.hasRecord = device.has_value();
        if (device) plan.record = device->info;
        plan.sharedMac = device && device->sharedMac;
        plan.newIp = rows.preview(row).value();
        plan.currentIp = plan.record.ip();
        plan.adapter = device ? adapterAddressOf(*device, adapterAddress) : adapterAddress;
    }
    std::vector<std::string> adapters;
    for (const RowPlan& plan : plans) adapters.push_back(plan.adapter);
    if (!plans.empty() && allEqual(adapters)) {
        probe.useAdapter(adapters.front());
        probe.probeAhead(addressesToProbeAhead(plans));
    }

    for (int row = 0; row < static_cast<int>(plans.size()) && !stop.stop_requested(); ++row) {
        RowPlan& plan = plans[static_cast<std::size_t>(row)];
        if (!plan.hasRecord) {
            counts.add(RowOutcome::Skipped);
            continue;
        }
        if (plan.newIp.empty()) {
            rows.setStatus(row, RowStatus::skipped(kStatusNotSet));
            counts.add(RowOutcome::Skipped);
            continue;
        }
        if (plan.sharedMac) {
            rows.setStatus(row, RowStatus::failed(kStatusSharedMac));
            counts.add(RowOutcome::Failed);
            continue;
        }
        if (!fillSetIpRequest(plan.record, plan.newIp, settings)) {
            rows.setStatus(row, RowStatus::failed(kStatusFailed));
            counts.add(RowOutcome::Failed);
            continue;
        }
        std::uint32_t address = 0;
        probe.useAdapter(plan.adapter);
        const bool conflict =
            plan.newIp != plan.currentIp && TextToIp(plan.newIp, address) && probe.inUse(address);
        if (conflict && !resolveIpConflict(choice, prompter, plan.currentIp, plan.newIp)) {
            rows.setStatus(row, RowStatus::skipped(kStatusNotSet));
            counts.add(RowOutcome::Skipped);
            continue;
        }
        const RowStatus status =
            setNetworkStatus(sender.setNetwork(plan.adapter, plan.record),
                             conflict ? kStatusSuccessDespiteConflict : kStatusSuccess);
        rows.setStatus(row, status);
        counts.add(outcomeOf(status.kind));
    }
    return counts;
}

}  // namespace tandrel
