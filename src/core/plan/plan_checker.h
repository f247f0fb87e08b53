#pragma once

#include <vector>

#include "core/found_device.h"
#include "core/plan/site_plan.h"

// Checks a plan against itself and the devices a search found, before anything is sent.
namespace tandrel {

// Every problem of the plan, ordered by line: a key that is no MAC or names a device twice, a
// serial number held by several devices, an address, mask or gateway that is no dotted IPv4,
// a mask that is not contiguous or leaves no room for hosts (/31, /32), an address that is the
// network or broadcast address of its subnet (the row's mask, else the device's own), a
// gateway outside the subnet (0.0.0.0 is no gateway), two rows giving one address or one new
// serial number, a serial number too long for the device, a parameter value the parameter
// table does not offer, and an address held by a listed device the plan does not move.
// Rows that name no device are checked with what the row gives; the matcher reports them.
// Rows with DHCP on get no subnet checks: the device takes its settings from the server.
std::vector<PlanProblem> checkPlan(const SitePlan& plan, const std::vector<FoundDevice>& devices);

// The smallest host part a plan may give: a mask past 255.255.255.252 leaves no host address.
inline constexpr unsigned kMaxPlanPrefixLength = 30;

}  // namespace tandrel
