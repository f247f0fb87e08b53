#include "core/netconfig/run_changes.h"

#include "core/text_helpers.h"

namespace tandrel {
namespace {

// The new value a row was given (its preview) against the device's present one; nothing when
// the row got none.
void addPreviewChange(std::vector<ValueChange>& changes, const char* field,
                      const std::string& present, const SelectedRow& row) {
    const std::string wanted = row.preview.value();
    if (!wanted.empty() && wanted != present) changes.push_back({field, present, wanted});
}

void addSettingChange(std::vector<ValueChange>& changes, const char* field,
                      const std::string& present, const std::string& wanted) {
    if (wanted != present) changes.push_back({field, present, wanted});
}

}  // namespace

std::vector<ValueChange> ipRunChanges(const SelectedRow& row, const NetworkSettings& settings) {
    const DeviceInfo& info = row.device.info;
    std::vector<ValueChange> changes;
    addPreviewChange(changes, "ip", info.ip(), row);
    if (changes.empty()) return changes;  // the row was not given an address
    addSettingChange(changes, "mask", info.netmask(), IpToText(settings.netmask));
    addSettingChange(changes, "gateway", info.gateway(), IpToText(settings.gateway));
    addSettingChange(changes, "dhcp", info.dhcp() != 0 ? "yes" : "no",
                     settings.dhcp ? "yes" : "no");
    return changes;
}

std::vector<ValueChange> serialRunChanges(const SelectedRow& row) {
    std::vector<ValueChange> changes;
    addPreviewChange(changes, "serial", row.device.info.serial(), row);
    return changes;
}

}  // namespace tandrel
