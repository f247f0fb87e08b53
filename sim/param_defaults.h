#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace tandrel::sim {

// Board identifier a simulated camera reports in its device description and carries in its
// configuration image.
inline constexpr char kDefaultBoardId[] = "TDR-M520-V1";
inline constexpr std::size_t kBoardIdOffsetInDescription = 416;
inline constexpr std::size_t kBoardIdOffsetInConfig = 5712;

// The parameter records a freshly made camera holds, by parameter type, with plausible
// values: PAL, 100M network, H264 1080P main stream, H264 D1 sub stream, both OSD switches
// on, a configuration image with its size marker, a device description with the board id.
std::map<std::uint32_t, std::vector<std::uint8_t>> defaultParamRecords();

}  // namespace tandrel::sim
