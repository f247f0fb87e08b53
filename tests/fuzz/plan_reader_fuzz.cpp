#include <string_view>
#include <vector>

#include "core/plan/plan_changes.h"
#include "core/plan/plan_checker.h"
#include "core/plan/plan_match.h"
#include "core/plan/plan_reader.h"
#include "fuzz_input.h"

// A site plan file, read as CSV and as JSON: a plan with rows or a list of problems, never
// both; rows keep their source lines in file order; a plan that was read is checked against a
// small fleet and its changes listed without a crash.
namespace {

using namespace tandrel;

std::vector<FoundDevice> fleet() {
    std::vector<FoundDevice> devices;
    for (const char* mac : {"00:11:22:33:44:01", "00:11:22:33:44:02"}) {
        DeviceInfo record;
        record.setText(DeviceInfo::kMac, mac);
        record.setText(DeviceInfo::kIp, "192.168.1.11");
        record.setText(DeviceInfo::kNetmask, "255.255.255.0");
        record.setText(DeviceInfo::kGateway, "192.168.1.1");
        record.setText(DeviceInfo::kSerial, "SN-A");
        devices.push_back(makeFoundDevice(record, Adapter{}));
    }
    return devices;
}

void exercise(const PlanRead& read, const std::vector<FoundDevice>& devices) {
    if (!read.ok()) {
        for (const PlanProblem& problem : read.problems) fuzz::require(problem.line >= 0);
        return;
    }
    fuzz::require(!read.plan.rows.empty());
    int previous = 0;
    for (const PlanRow& row : read.plan.rows) {
        fuzz::require(row.line >= previous && row.line >= 1 && !row.key.empty());
        previous = row.line;
    }
    for (const PlanProblem& problem : checkPlan(read.plan, devices)) {
        fuzz::require(problem.line >= 1 && problem.text.id() != nullptr);
    }
    const PlanMatch match = matchPlan(read.plan, devices);
    fuzz::require(match.deviceOf.size() == read.plan.rows.size());
    for (std::size_t i = 0; i < read.plan.rows.size(); ++i) {
        const FoundDevice* device = match.deviceOf[i] ? &devices[*match.deviceOf[i]] : nullptr;
        planRowChanges(read.plan.rows[i], device);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<FoundDevice> devices = fleet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    exercise(readPlanCsv(text), devices);
    exercise(readPlanJson(text), devices);
    return 0;
}
