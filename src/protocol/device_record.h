#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tandrel {

// The raw 472-byte device record that discovery delivers and several UDP commands send back.
// The protocol layer carries it without looking inside; DeviceInfo gives it typed fields.
inline constexpr std::size_t kDeviceInfoSize = 472;
using DeviceRecordBytes = std::array<std::uint8_t, kDeviceInfoSize>;

}  // namespace tandrel
