#include "core/plan/plan_match.h"

#include <cctype>

namespace tandrel {
namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<std::string> canonicalMac(std::string_view text) {
    std::string digits;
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

bool rowNamesDevice(const SitePlan& plan, const PlanRow& row, const FoundDevice& device) {
    if (plan.keyKind == PlanKeyKind::Serial) return device.info.serial() == row.key;
    const auto wanted = canonicalMac(row.key);
    return wanted && canonicalMac(device.info.mac()) == wanted;
}

PlanMatch matchPlan(const SitePlan& plan, const std::vector<FoundDevice>& devices) {
    PlanMatch match;
    for (const PlanRow& row : plan.rows) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < devices.size() && !found; ++i) {
            if (rowNamesDevice(plan, row, devices[i])) found = i;
        }
        if (!found) match.unmatchedLines.push_back(row.line);
        match.deviceOf.push_back(found);
    }
    return match;
}

}  // namespace tandrel
