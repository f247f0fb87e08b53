/*
 * Compares two configuration blocks part by part. Both copies are normalised so that certain bytes
 * never count, then each part's byte ranges are compared in table order, and the first part that
 * differs names the mismatch. The last table entry covers the whole block without a label, so a
 * difference outside every named range still reports a mismatch, with an empty part name.
 */
#include "core/maintenance/config_block.h"

#include <algorithm>

#include "core/status_texts.h"

namespace tandrel {
namespace {

std::uint16_t read16(const ConfigBlock& block, std::size_t offset) {
    // Little-endian: the byte at offset is the low byte and the next one the high byte.
    return static_cast<std::uint16_t>(block[offset] | block[offset + 1] << 8);
}

void clear(ConfigBlock& block, std::size_t offset, std::size_t length) {
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(offset), length, 0);
}

bool partDiffers(const ConfigPart& part, const ConfigBlock& a, const ConfigBlock& b) {
    return std::any_of(part.ranges.begin(), part.ranges.end(), [&](const auto& range) {
        const auto first = static_cast<std::ptrdiff_t>(range.first);
        // Ranges are inclusive at both ends, hence the +1; e.g. {1598, 1613} covers 16 bytes.
        const auto end = static_cast<std::ptrdiff_t>(range.second + 1);
        return !std::equal(a.begin() + first, a.begin() + end, b.begin() + first);
    });
}

}  // namespace

const std::vector<ConfigPart>& configParts() {
    static const std::vector<ConfigPart> parts{
        {"(MAIN)", {{1598, 1613}}},
        {"(SUB)", {{1614, 1631}}},
        {"(AUDIO)", {{1632, 1647}}},
        {"(OSD)", {{1648, 1857}}},
        {"(IMAGE)", {{1574, 1597}, {6926, 7071}}},
        {"(NETWORK)", {{232, 433}}},
        {"(PORT)", {{434, 443}, {9924, 9939}}},
        {nullptr, {{0, kConfigBlockSize - 1}}},
    };
    return parts;
}

bool hasConfigMarker(const ConfigBlock& block) {
    const std::uint32_t marker = block[kConfigMarkerOffset] | block[kConfigMarkerOffset + 1] << 8 |
                                 block[kConfigMarkerOffset + 2] << 16 |
                                 static_cast<std::uint32_t>(block[kConfigMarkerOffset + 3]) << 24;
    return marker == kConfigBlockSize;
}

void normaliseConfigBlock(ConfigBlock& block) {
    clear(block, 1610, 2);
    clear(block, 1628, 2);
    clear(block, 1615, 1);
    // The two bytes after the offset are zeroed only when the 16-bit value at that offset reads 2.
    if (read16(block, 1598) == 2) clear(block, 1600, 2);
    if (read16(block, 1616) == 2) clear(block, 1618, 2);
    for (const std::size_t offset : {236, 270, 5392, 8292}) clear(block, offset, 32);
}

// Both blocks are taken by value, so normalising never alters the caller's copies.
ConfigComparison compareConfigBlocks(ConfigBlock file, ConfigBlock device) {
    normaliseConfigBlock(file);
    normaliseConfigBlock(device);
    for (const ConfigPart& part : configParts()) {
        if (!partDiffers(part, file, device)) continue;
        return {false, UiText(kJoinPattern, {TextArg::text(kStatusMismatch),
                                             TextArg(part.label ? part.label : "")})};
    }
    return {true, kStatusConsistent};
}

}  // namespace tandrel
