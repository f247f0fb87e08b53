#include "core/plan/plan_apply.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "core/address_lease.h"
#include "core/netconfig/ip_conflict.h"
#include "core/params/param_table.h"
#include "core/plan/plan_changes.h"
#include "core/plan/plan_match.h"
#include "core/plan/plan_texts.h"
#include "core/run_rows.h"
#include "core/status_texts.h"
#include "core/text_helpers.h"
#include "protocol/codes.h"

namespace tandrel {
namespace {

// The steps that set parameters, as rows of their own for serveRows: step i is row i.
class ParamStepRows final : public SelectedRows {
  public:
    ParamStepRows(SelectedRows& rows, std::vector<const PlanStep*> steps)
        : m_rows(rows), m_steps(std::move(steps)) {}
    int rowCount() const override { return static_cast<int>(m_steps.size()); }
    std::optional<FoundDevice> device(int row) const override {
        return m_rows.device(step(row).row);
    }
    UiText preview(int row) const override { return m_rows.preview(step(row).row); }
    RowStatus status(int row) const override { return m_rows.status(step(row).row); }
    void setPreview(int row, const UiText& preview) override {
        m_rows.setPreview(step(row).row, preview);
    }
    void setStatus(int row, const RowStatus& status) override {
        m_rows.setStatus(step(row).row, status);
    }
    const PlanStep& step(int row) const { return *m_steps.at(static_cast<std::size_t>(row)); }

  private:
    SelectedRows& m_rows;
    std::vector<const PlanStep*> m_steps;
};

// Sets the row's parameters one after the other; the first failure ends the row.
ParamOutcome setRowParameters(const PlanRow& row, const FoundDevice& device,
                              ParamConnector& connector) {
    ParamOutcome outcome{kStatusSuccess, true};
    for (const PlanParam& param : row.params) {
        const ParamEntry& entry = ParamTable()[static_cast<std::size_t>(param.entry)];
        const int value = findParamValue(entry, param.value).value_or(-1);
        outcome = setParameter(entry, device, value, connector);
        if (!outcome.ok) break;
    }
    return outcome;
}

// Serves every step with parameters, up to `jobs` devices at once. The rows whose parameters
// failed, by their row in the working set.
std::set<int> applyParameters(SelectedRows& rows, const std::vector<PlanStep>& steps,
                              const PlanApplyTools& tools, std::stop_token stop) {
    std::vector<const PlanStep*> withParams;
    for (const PlanStep& step : steps)
        if (!step.planRow.params.empty()) withParams.push_back(&step);
    ParamStepRows paramRows(rows, std::move(withParams));
    const RowStatus busy = RowStatus::busy(TANDREL_TEXT("tandrel", "设置中……"));
    std::mutex mutex;
    std::set<int> failed;
    serveRows(
        paramRows, tools.jobs,
        [&](int row) {
            const PlanStep& step = paramRows.step(row);
            paramRows.setStatus(row, busy);
            const std::optional<FoundDevice> device = paramRows.device(row);
            // One row at a time per device address, as every session run.
            const std::optional<AddressLease> lease =
                device ? std::make_optional<AddressLease>(device->info.ip()) : std::nullopt;
            const ParamOutcome outcome =
                device ? setRowParameters(step.planRow, *device, tools.connector)
                       : ParamOutcome{kStatusFailed, false};
            if (!outcome.ok) {
                paramRows.setStatus(row, RowStatus::failed(outcome.text));
                const std::lock_guard lock(mutex);
                failed.insert(step.row);
            }
            return true;
        },
        stop);
    return failed;
}

// The set-network record of a row: the discovered record with each network value the plan
// gives written over it; a value the plan leaves empty stays exactly as the device reported
// it. nullopt when the row gives no value that differs from the device's.
std::optional<DeviceInfo> networkRequest(const PlanRow& row, const DeviceInfo& info) {
    const bool dhcpNow = info.dhcp() != 0;
    const bool changes =
        (row.ip && *row.ip != info.ip()) || (row.mask && *row.mask != info.netmask()) ||
        (row.gateway && *row.gateway != info.gateway()) || (row.dhcp && *row.dhcp != dhcpNow);
    if (!changes) return std::nullopt;
    DeviceInfo request = info;
    if (row.ip) request.setText(DeviceInfo::kIp, *row.ip);
    if (row.mask) request.setText(DeviceInfo::kNetmask, *row.mask);
    if (row.gateway) request.setText(DeviceInfo::kGateway, *row.gateway);
    if (row.dhcp) request.setDhcp(*row.dhcp ? 1 : 0);
    return request;
}

// The addresses the UDP sends will probe that no device of the run holds now: probing them
// early changes no answer (see applyIpAddresses).
std::vector<std::uint32_t> addressesToProbeAhead(const SelectedRows& rows,
                                                 const std::vector<PlanStep>& steps) {
    std::set<std::uint32_t> current;
    std::set<std::uint32_t> wanted;
    for (const PlanStep& step : steps) {
        const std::optional<FoundDevice> device = rows.device(step.row);
        if (!device) continue;
        std::uint32_t address = 0;
        if (TextToIp(device->info.ip(), address)) current.insert(address);
        if (step.planRow.ip && *step.planRow.ip != device->info.ip() &&
            TextToIp(*step.planRow.ip, address))
            wanted.insert(address);
    }
    std::vector<std::uint32_t> ahead;
    for (const std::uint32_t address : wanted)
        if (!current.count(address)) ahead.push_back(address);
    return ahead;
}

// The serial number and network settings of one step, over UDP; the row's final status. `expected`
// gets what was sent, for the confirmation.
RowStatus sendOverUdp(const PlanStep& step, const FoundDevice& device, const PlanApplyTools& tools,
                      ConflictChoice& choice, std::optional<Expectation>& expected) {
    const DeviceInfo& info = device.info;
    const std::string adapter = adapterAddressOf(device, tools.adapterAddress);
    std::optional<DeviceInfo> network = networkRequest(step.planRow, info);
    bool conflict = false;
    if (network && network->ip() != info.ip()) {
        std::uint32_t address = 0;
        tools.probe.useAdapter(adapter);
        conflict = TextToIp(network->ip(), address) && tools.probe.inUse(address);
        if (conflict && !resolveIpConflict(choice, tools.prompter, info.ip(), network->ip()))
            return RowStatus::skipped(kStatusNotSet);
    }
    const std::optional<std::string>& serial = step.planRow.newSerial;
    if (serial && *serial != info.serial()) {
        DeviceInfo record = info;
        record.setText(DeviceInfo::kSerial, *serial);
        tools.sender.command(adapter, udp::kSetSerial, record);
        expected = expectSerial(info, *serial);
        if (network) network->setText(DeviceInfo::kSerial, *serial);
    }
    if (!network) return RowStatus::succeeded(kStatusSuccess);
    Expectation both = expectNetwork(info, *network);
    if (expected) {
        both.sent.serial = expected->sent.serial;
        both.before.serial = expected->before.serial;
    }
    expected = both;
    return setNetworkStatus(tools.sender.setNetwork(adapter, *network),
                            conflict ? kStatusSuccessDespiteConflict : kStatusSuccess);
}

}  // namespace

std::vector<PlanStep> planSteps(const SitePlan& plan, const SelectedRows& rows) {
    std::unordered_map<std::string, int> firstRow;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const std::optional<FoundDevice> device = rows.device(row);
        const auto key = device ? deviceKey(plan.keyKind, *device) : std::nullopt;
        if (key) firstRow.try_emplace(*key, row);
    }
    std::vector<PlanStep> steps;
    for (const PlanRow& planRow : plan.rows) {
        const auto key = rowKey(plan.keyKind, planRow);
        const auto it = key ? firstRow.find(*key) : firstRow.end();
        if (it != firstRow.end()) steps.push_back({it->second, planRow});
    }
    return steps;
}

UiText planStepPreview(const PlanStep& step, const FoundDevice& device) {
    return UiText::verbatim(changesText(planRowChanges(step.planRow, &device)));
}

PlanApplyResult applyPlan(SelectedRows& liveRows, const std::vector<PlanStep>& steps,
                          const PlanApplyTools& tools, std::stop_token stop) {
    RunRows rows(liveRows);
    PlanApplyResult result;
    RowCounts& counts = result.counts;
    for (const PlanStep& step : steps) {
        rows.setStatus(step.row, {});
        if (const auto device = rows.device(step.row))
            rows.setPreview(step.row, planStepPreview(step, *device));
    }
    // The look-ahead probes of the new addresses wait on the network (a free address costs
    // the whole probe wait): they go out while the parameter sessions work.
    tools.probe.clearCache();
    tools.probe.useAdapter(tools.adapterAddress);
    std::set<int> failedParams;
    {
        std::jthread probes([&tools, ahead = addressesToProbeAhead(rows, steps)] {
            tools.probe.probeAhead(ahead);
        });
        failedParams = applyParameters(rows, steps, tools, stop);
    }
    ConflictChoice choice = ConflictChoice::None;
    for (const PlanStep& step : steps) {
        if (stop.stop_requested()) {
            // A row whose parameters went out is stopped half-way: it says so.
            if (rows.status(step.row).kind == StatusKind::Busy)
                rows.setStatus(step.row, RowStatus::cancelled(plan_text::kCancelled));
            continue;
        }
        if (failedParams.count(step.row)) {
            counts.add(RowOutcome::Failed);
            continue;
        }
        const std::optional<FoundDevice> device = rows.device(step.row);
        std::optional<Expectation> expected;
        const RowStatus status = device ? sendOverUdp(step, *device, tools, choice, expected)
                                        : RowStatus::failed(kStatusFailed);
        rows.setStatus(step.row, status);
        counts.add(outcomeOf(status.kind));
        if (expected) result.sent.push_back({step.row, *expected});
    }
    return result;
}

}  // namespace tandrel
