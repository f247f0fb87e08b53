#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui_text.h"

// A site plan: what each listed device should become (address, mask, gateway, DHCP, serial
// number, parameters), one row per device, named by its MAC or by its serial number. Empty
// values leave the device's own value unchanged.
namespace tandrel {

// Which column names the devices: every row of one plan uses the same one.
enum class PlanKeyKind { Mac, Serial };

// The column names of a plan (CSV header, JSON member names); parameters are named by their
// ASCII key or their Chinese name from the parameter table.
namespace plan_column {
inline constexpr std::string_view kMac = "mac";
inline constexpr std::string_view kSerial = "serial";
inline constexpr std::string_view kIp = "ip";
inline constexpr std::string_view kMask = "mask";
inline constexpr std::string_view kGateway = "gateway";
inline constexpr std::string_view kDhcp = "dhcp";
inline constexpr std::string_view kNewSerial = "new_serial";
}  // namespace plan_column

// A parameter to set: its index in ParamTable() and the value text (a value of the entry or
// its decimal index), checked against the table by checkPlan.
struct PlanParam {
    int entry = 0;
    std::string value;

    bool operator==(const PlanParam&) const = default;
};

struct PlanRow {
    int line = 0;     // the line of the file where the row starts (1 = the first line)
    std::string key;  // the MAC or serial number, as written
    std::optional<std::string> ip;
    std::optional<std::string> mask;
    std::optional<std::string> gateway;
    std::optional<bool> dhcp;
    std::optional<std::string> newSerial;
    std::vector<PlanParam> params;  // in column order

    bool operator==(const PlanRow&) const = default;
};

struct SitePlan {
    PlanKeyKind keyKind = PlanKeyKind::Mac;
    std::vector<PlanRow> rows;  // in file order
    // The plan's columns by their ASCII names (a parameter by its key, however the file names
    // it): the columns of a listing of the plan's rows. In header order; for JSON in order of
    // first use, the members of one object by name.
    std::vector<std::string> columns;

    bool operator==(const SitePlan&) const = default;
};

// Something wrong with a plan, at a line of its file (0: the file as a whole).
struct PlanProblem {
    int line = 0;
    UiText text;

    bool operator==(const PlanProblem&) const = default;
};

}  // namespace tandrel
