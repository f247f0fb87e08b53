/*
 * Maps plan column header names to fields and puts cell values into a plan row, for both the CSV
 * and the JSON reader. The fixed columns come from one table that serves name lookup, key names
 * and the choices list alike. Any other column is looked up in the parameter table. Names are
 * trimmed and compared in ASCII lower case.
 */
#include "core/plan/plan_columns.h"

#include <array>
#include <utility>

#include "core/params/param_table.h"
#include "core/plan/plan_texts.h"

namespace tandrel {
namespace {

// Each field appears once in this table, so the field-to-name search in planColumnKey finds
// exactly one name for a fixed column.
constexpr std::array<std::pair<std::string_view, PlanField>, 7> kFixedColumns = {{
    {plan_column::kMac, PlanField::Mac},
    {plan_column::kSerial, PlanField::Serial},
    {plan_column::kIp, PlanField::Ip},
    {plan_column::kMask, PlanField::Mask},
    {plan_column::kGateway, PlanField::Gateway},
    {plan_column::kDhcp, PlanField::Dhcp},
    {plan_column::kNewSerial, PlanField::NewSerial},
}};

// Trims spaces and tabs at both ends: "  ip\t" gives "ip", and a text of blanks only gives an
// empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Lowers A-Z only, so the bytes of multi-byte UTF-8 characters pass through unchanged.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

std::optional<PlanColumn> planColumnNamed(std::string_view name) {
    const std::string lower = asciiLower(trimmed(name));
    for (const auto& [columnName, field] : kFixedColumns) {
        // param -1 matches the PlanColumn{field, -1} that the readers build when they look for key
        // columns.
        if (lower == columnName) return PlanColumn{field, -1};
    }
    if (const auto entry = findParamByName(lower)) return PlanColumn{PlanField::Param, *entry};
    // A second lookup in the original case finds a table name that contains ASCII capitals, which
    // the lowered text can no longer equal.
    if (const auto entry = findParamByName(trimmed(name))) {
        return PlanColumn{PlanField::Param, *entry};
    }
    return std::nullopt;
}

std::string planColumnKey(const PlanColumn& column) {
    if (column.field == PlanField::Param) {
        return std::string(ParamTable()[static_cast<std::size_t>(column.param)].key);
    }
    for (const auto& [name, field] : kFixedColumns) {
        if (field == column.field) return std::string(name);
    }
    return {};
}

std::string planColumnChoices() {
    std::string choices;
    for (const auto& column : kFixedColumns) {
        choices += std::string(column.first) + ", ";
    }
    for (const ParamEntry& entry : ParamTable()) {
        choices += std::string(entry.key) + " (" + std::string(entry.name) + "), ";
    }
    // Drops the last ", ". The fixed table is never empty, so there are always at least two
    // characters to drop.
    choices.resize(choices.size() - 2);
    return choices;
}

std::optional<bool> parseDhcpText(std::string_view text) {
    const std::string lower = asciiLower(trimmed(text));
    if (lower == "yes" || lower == "是") return true;
    if (lower == "no" || lower == "否") return false;
    return std::nullopt;
}

std::optional<UiText> setPlanValue(PlanRow& row, const PlanColumn& column, std::string value) {
    switch (column.field) {
        // Both key columns fill row.key; the plan's key kind says how that key is read.
        case PlanField::Mac:
        case PlanField::Serial:
            row.key = std::move(value);
            break;
        case PlanField::Ip:
            row.ip = std::move(value);
            break;
        case PlanField::Mask:
            row.mask = std::move(value);
            break;
        case PlanField::Gateway:
            row.gateway = std::move(value);
            break;
        case PlanField::NewSerial:
            row.newSerial = std::move(value);
            break;
        case PlanField::Param:
            // Parameter values are appended, so a row holds one entry per parameter column, in
            // column order.
            row.params.push_back({column.param, std::move(value)});
            break;
        case PlanField::Dhcp:
            // value is only viewed here and not moved, so it is still there for the problem text;
            // row.dhcp stays nullopt on a bad value.
            row.dhcp = parseDhcpText(value);
            if (!row.dhcp) return UiText(plan_text::kBadDhcp, {value});
            break;
    }
    return std::nullopt;
}

}  // namespace tandrel
