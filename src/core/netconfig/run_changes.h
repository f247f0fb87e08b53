#pragma once

#include <vector>

#include "core/netconfig/device_requests.h"
#include "core/selected_rows.h"
#include "core/value_change.h"

// What a finished row of a network run changed on its device, for the run record: the value
// the row was given (its preview) against the device's present one.
namespace tandrel {

// A batch or single set-IP row: its new address, and the mask, gateway and DHCP switch every
// row gets; nothing when the row was given no address.
std::vector<ValueChange> ipRunChanges(const SelectedRow& row, const NetworkSettings& settings);

// A set-SN row: its new serial number; nothing when the row was given none.
std::vector<ValueChange> serialRunChanges(const SelectedRow& row);

}  // namespace tandrel
