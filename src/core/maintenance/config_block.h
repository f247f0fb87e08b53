#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <utility>
#include <vector>
#include "core/ui_text.h"

// A device's configuration image (parameter type 4115) and the part-by-part comparison that
// the verification reports.
namespace tandrel {

inline constexpr std::size_t kConfigBlockSize = 16184;
inline constexpr std::size_t kConfigMarkerOffset = 16180;  // holds 16184 in a real image

using ConfigBlock = std::array<std::uint8_t, kConfigBlockSize>;

struct ConfigPart {
    const char* label;  // "(MAIN)" ... or nullptr for the whole block
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // inclusive byte ranges
};

// The parts in the order they are compared; the first one that differs names the result.
const std::vector<ConfigPart>& configParts();

bool hasConfigMarker(const ConfigBlock& block);

// Clears the fields a device changes by itself (stream counters, derived values, addresses
// that differ per device) so that two images of the same configuration compare equal.
void normaliseConfigBlock(ConfigBlock& block);

struct ConfigComparison {
    bool consistent = false;
    UiText text;  // the row's status text
};

// Normalises both copies and compares them part by part: "一致", "不匹配(LABEL)" for the first
// labelled part that differs, "不匹配" when only bytes outside the labelled parts differ.
ConfigComparison compareConfigBlocks(ConfigBlock file, ConfigBlock device);

}  // namespace tandrel
