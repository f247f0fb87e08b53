#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "core/confirm/confirm_search.h"
#include "core/netconfig/device_requests.h"
#include "core/netconfig/ip_probe.h"
#include "core/params/param_operations.h"
#include "core/plan/site_plan.h"
#include "core/prompter.h"
#include "core/row_counts.h"
#include "core/run_workers.h"
#include "core/selected_rows.h"

// Applies a checked site plan to the working set: per device its parameters over sessions
// first (several devices at once), then its serial number and network settings over UDP, in
// plan order, since a new address moves the device.
namespace tandrel {

// A row of the working set and the plan row that names its device.
struct PlanStep {
    int row = 0;
    PlanRow planRow;
};

// The rows of the working set the plan names, in plan order; a plan row that names no row
// of the set is left out (the caller reports it).
std::vector<PlanStep> planSteps(const SitePlan& plan, const SelectedRows& rows);

// The row's preview of its plan row: the changes it will send, as changesText shows them.
UiText planStepPreview(const PlanStep& step, const FoundDevice& device);

// What a plan apply reaches the devices with.
struct PlanApplyTools {
    ParamConnector& connector;
    AddressProbe& probe;  // its look-ahead runs beside the parameter sessions
    Prompter& prompter;   // asks when a new address answers the probe
    RecordSender& sender;
    std::string adapterAddress;  // the chosen adapter (or "all": each device's own)
    int jobs = kDefaultRunJobs;  // devices served at once by the parameter sessions
};

struct PlanApplyResult {
    RowCounts counts;
    // Each row that was sent a serial number or network settings, with what a second search
    // must show for it (serial number and settings together); parameters are acknowledged by their
    // sessions.
    std::vector<ConfirmRow> sent;
};

// Writes every step's preview, then sets each step's parameters (a failed parameter fails
// the row, and nothing more is sent to its device), then per step in plan order sends the
// serial number and the network settings the row gives (an empty value keeps the device's
// own). A new address that answers the probe is decided by the conflict prompt, whose
// remembered answer lasts for this run; declined, the row sends nothing over UDP and is
// skipped. The row's status tells the outcome: "成功" once everything was sent (the network
// settings acknowledged), a row with nothing to change succeeds at once. A stop request ends the
// run before its next device: a row whose parameters were set reads "已取消", rows not begun
// keep an empty status. The probe's look-ahead runs on a thread of its own meanwhile.
PlanApplyResult applyPlan(SelectedRows& rows, const std::vector<PlanStep>& steps,
                          const PlanApplyTools& tools, std::stop_token stop = {});

}  // namespace tandrel
