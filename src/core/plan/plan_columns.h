#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plan/site_plan.h"

// The columns a plan may have, and how one value goes into a plan row; shared by the CSV and
// the JSON form.
namespace tandrel {

enum class PlanField { Mac, Serial, Ip, Mask, Gateway, Dhcp, NewSerial, Param };

struct PlanColumn {
    PlanField field = PlanField::Mac;
    int param = -1;  // the parameter table index of a Param column

    bool operator==(const PlanColumn&) const = default;
};

inline bool isKeyColumn(const PlanColumn& column) {
    return column.field == PlanField::Mac || column.field == PlanField::Serial;
}

// The column a header names: an ASCII name (any case, spaces around it ignored) or a
// parameter's Chinese name; nullopt for any other.
std::optional<PlanColumn> planColumnNamed(std::string_view name);

// The ASCII name of a column: "mac", "ip", ..., or the parameter's key.
std::string planColumnKey(const PlanColumn& column);

// Every column name, comma-separated, for the unknown-column message.
std::string planColumnChoices();

// Puts a non-empty value into the row's field; the problem text when the field cannot hold it
// (a DHCP value other than yes or no).
std::optional<UiText> setPlanValue(PlanRow& row, const PlanColumn& column, std::string value);

// The value text of a DHCP cell: yes/no (any case), or 是/否; nullopt otherwise.
std::optional<bool> parseDhcpText(std::string_view text);

}  // namespace tandrel
