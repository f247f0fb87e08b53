#pragma once

#include <vector>

#include "core/found_device.h"
#include "core/plan/site_plan.h"
#include "core/value_change.h"

namespace tandrel {

// What a row changes on its device, in the order a plan apply sends it: parameters (old value
// empty: a query reads it), then the serial number, then ip, mask, gateway and dhcp. A value
// equal to the device's present one is left out. Without a device (the row names none) every
// given value is listed with an empty old value. Parameter values are given as their text
// also when the plan names them by index.
std::vector<ValueChange> planRowChanges(const PlanRow& row, const FoundDevice* device);

}  // namespace tandrel
