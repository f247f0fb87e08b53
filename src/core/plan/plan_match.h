#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/found_device.h"
#include "core/plan/site_plan.h"

// Which found device each plan row names: by MAC (any of the usual spellings) or by serial
// number.
namespace tandrel {

// "AA:BB:CC:DD:EE:FF" for six hexadecimal pairs separated by ':' or '-', or twelve digits
// without separators, in any case; nullopt for any other text.
std::optional<std::string> canonicalMac(std::string_view text);

// What a row and a device are matched by: the canonical MAC or the serial number as written;
// nullopt for a MAC that is none.
std::optional<std::string> rowKey(PlanKeyKind kind, const PlanRow& row);
std::optional<std::string> deviceKey(PlanKeyKind kind, const FoundDevice& device);

// True when the found device is the one the row names.
bool rowNamesDevice(const SitePlan& plan, const PlanRow& row, const FoundDevice& device);

struct PlanMatch {
    // Per plan row, in plan order: the index in `devices` of the first record the row names.
    std::vector<std::optional<std::size_t>> deviceOf;
    // The lines of the rows that name no found device.
    std::vector<int> unmatchedLines;
};

PlanMatch matchPlan(const SitePlan& plan, const std::vector<FoundDevice>& devices);

}  // namespace tandrel
