/*
 * Matches plan rows to found devices by a key: the canonical MAC when the plan is keyed by MAC,
 * otherwise the serial number as written. matchPlan indexes the devices by key in one pass and
 * then looks up each row. For each row it records the first device index, and it also records the
 * lines of rows that found none. rowNamesDevice answers the same question for one row and one
 * device.
 */
#include "core/plan/plan_match.h"

#include <cctype>
#include <unordered_map>

namespace tandrel {
namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<std::string> canonicalMac(std::string_view text) {
    std::string digits;
    // The separator is taken from the third character, and every third position must equal it, so
    // mixed separators are refused. For example, "aa-bb-cc-dd-ee-ff" becomes "AA:BB:CC:DD:EE:FF".
    if (text.size() == 17) {
        const char separator = text[2];
        if (separator != ':' && separator != '-') return std::nullopt;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i % 3 == 2) {
                if (text[i] != separator) return std::nullopt;
            } else {
                digits += text[i];
            }
        }
    } else if (text.size() == 12) {
        digits = text;
    } else {
        return std::nullopt;
    }
    std::string canonical;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (!isHex(digits[i])) return std::nullopt;
        if (i > 0 && i % 2 == 0) canonical += ':';
        canonical += static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i])));
    }
    return canonical;
}

std::optional<std::string> rowKey(PlanKeyKind kind, const PlanRow& row) {
    if (kind == PlanKeyKind::Serial) return row.key;
    return canonicalMac(row.key);
}

std::optional<std::string> deviceKey(PlanKeyKind kind, const FoundDevice& device) {
    if (kind == PlanKeyKind::Serial) return device.info.serial();
    return canonicalMac(device.info.mac());
}

bool rowNamesDevice(const SitePlan& plan, const PlanRow& row, const FoundDevice& device) {
    const auto wanted = rowKey(plan.keyKind, row);
    // An unreadable row MAC matches nothing, not even a device whose MAC is also unreadable.
    return wanted && deviceKey(plan.keyKind, device) == wanted;
}

PlanMatch matchPlan(const SitePlan& plan, const std::vector<FoundDevice>& devices) {
    // Each key's first device, so a plan of many rows over many devices costs one pass each.
    std::unordered_map<std::string, std::size_t> firstDevice;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (const auto key = deviceKey(plan.keyKind, devices[i])) firstDevice.try_emplace(*key, i);
    PlanMatch match;
    for (const PlanRow& row : plan.rows) {
        std::optional<std::size_t> found;
        if (const auto key = rowKey(plan.keyKind, row)) {
            if (const auto it = firstDevice.find(*key); it != firstDevice.end()) found = it->second;
        }
        if (!found) match.unmatchedLines.push_back(row.line);
        match.deviceOf.push_back(found);
    }
    return match;
}

}  // namespace tandrel
