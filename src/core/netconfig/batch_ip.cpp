#include "core/netconfig/batch_ip.h"

#include <set>
#include <vector>

#include "core/netconfig/ip_conflict.h"
#include "core/run_rows.h"
#include "core/text_helpers.h"

namespace tandrel {
namespace {

struct RowPlan {
    bool hasRecord = false;
    DeviceInfo record;
    std::string newIp;
    std::string currentIp;
};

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

bool previewIpAddresses(SelectedRows& rows, AddressProbe& probe, const IpPreviewOptions& options) {
    rows.clearResultColumns(true);
    if (!isAcceptableNewIp(options.start)) return false;
    probe.clearCache();
    const int count = rows.rowCount();
    if (options.skipUsed && count > 0)
        probe.probeUntilFree(options.start, options.sameIp ? 1 : count);
    std::uint32_t address = options.start;
    for (int row = 0; row < count; ++row) {
        if (options.skipUsed)
            while (probe.inUse(address)) ++address;
        rows.setCellText(row, kColumnPreview, IpToText(address));
        if (!options.sameIp) ++address;
    }
    return true;
}

void applyIpAddresses(SelectedRows& liveRows, AddressProbe& probe, Prompter& prompter,
                      RecordSender& sender, const NetworkSettings& settings,
                      const std::string& adapterAddress) {
    RunRows rows(liveRows);
    rows.clearResultColumns(false);
    probe.clearCache();
    ConflictChoice choice = ConflictChoice::None;

    std::vector<RowPlan> plans(static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        RowPlan& plan = plans[static_cast<std::size_t>(row)];
        plan.hasRecord = rows.findSelectedDevice(row, plan.record);
        plan.newIp = rows.cellText(row, kColumnPreview);
        plan.currentIp = rows.cellText(row, kColumnIp);
    }
    probe.probeAhead(addressesToProbeAhead(plans));

    for (int row = 0; row < static_cast<int>(plans.size()); ++row) {
        RowPlan& plan = plans[static_cast<std::size_t>(row)];
        if (!plan.hasRecord) continue;
        if (!fillSetIpRequest(plan.record, plan.newIp, settings)) {
            rows.setCellText(row, kColumnStatus, kStatusFailed);
            continue;
        }
        std::uint32_t address = 0;
        const bool conflict =
            plan.newIp != plan.currentIp && TextToIp(plan.newIp, address) && probe.inUse(address);
        if (conflict && !resolveIpConflict(choice, prompter, plan.currentIp, plan.newIp)) {
            rows.setCellText(row, kColumnStatus, kStatusNotSet);
            continue;
        }
        sender.setNetwork(adapterAddress, plan.record);
        rows.setCellText(row, kColumnStatus,
                         conflict ? kStatusSuccessDespiteConflict : kStatusSuccess);
    }
}

}  // namespace tandrel
