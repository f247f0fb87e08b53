/*
 * Lists what a plan row would change on its device, as field, old and new value. Parameters come
 * first with an empty old value. The serial number and network fields follow, compared with the
 * device's present values through a member-function pointer; a missing device gives empty present
 * values.
 */
#include "core/plan/plan_changes.h"

#include "core/params/param_table.h"

namespace tandrel {
namespace {

void addChange(std::vector<ValueChange>& changes, std::string_view field,
               const std::optional<std::string>& wanted, const std::string& present) {
    if (!wanted || *wanted == present) return;
    changes.push_back({std::string(field), present, *wanted});
}

std::string paramValueText(const PlanParam& param) {
    const ParamEntry& entry = ParamTable()[static_cast<std::size_t>(param.entry)];
    const auto index = findParamValue(entry, param.value);
    // A value that matches neither a text nor an index is shown as the plan wrote it; "1" on the
    // mirror entry shows that combo's second text.
    return index ? std::string(entry.values[static_cast<std::size_t>(*index)]) : param.value;
}

}  // namespace

std::vector<ValueChange> planRowChanges(const PlanRow& row, const FoundDevice* device) {
    std::vector<ValueChange> changes;
    for (const PlanParam& param : row.params) {
        const ParamEntry& entry = ParamTable()[static_cast<std::size_t>(param.entry)];
        changes.push_back({std::string(entry.key), {}, paramValueText(param)});
    }
    const auto present = [device](std::string (DeviceInfo::*field)() const) {
        return device ? (device->info.*field)() : std::string();
    };
    addChange(changes, "serial", row.newSerial, present(&DeviceInfo::serial));
    addChange(changes, "ip", row.ip, present(&DeviceInfo::ip));
    addChange(changes, "mask", row.mask, present(&DeviceInfo::netmask));
    addChange(changes, "gateway", row.gateway, present(&DeviceInfo::gateway));
    if (row.dhcp) {
        const std::optional<std::string> wanted = *row.dhcp ? "yes" : "no";
        // Any nonzero dhcp the device reports counts as "yes", so only the on/off state is
        // compared.
        const std::string now = device ? (device->info.dhcp() != 0 ? "yes" : "no") : "";
        addChange(changes, "dhcp", wanted, now);
    }
    return changes;
}

}  // namespace tandrel
