#pragma once

#include <cstdint>

// Command codes and ports of the device protocol. A code is always read together with its
// transport: 0x4002 is a reboot over UDP and the logout over TCP.
namespace tandrel {

inline constexpr std::uint16_t kDevicePort = 23451;  // UDP, the cameras listen here
inline constexpr std::uint16_t kToolPort = 23452;    // UDP, every tool socket binds here
inline constexpr std::uint16_t kTelnetPort = 23;

namespace udp {
inline constexpr std::uint32_t kSearch = 0x4000;
inline constexpr std::uint32_t kSetNetwork = 0x4001;
inline constexpr std::uint32_t kReboot = 0x4002;
inline constexpr std::uint32_t kSetTime = 0x4003;
inline constexpr std::uint32_t kResetIp = 0x4005;
inline constexpr std::uint32_t kSetSerial = 0x4010;
inline constexpr std::uint32_t kFactoryAndIpReset = 0x4011;
inline constexpr std::uint32_t kSetJson = 0x4014;
inline constexpr std::uint32_t kGetJson = 0x4015;
inline constexpr std::uint32_t kSetNetworkAck = 0x0852;
inline constexpr std::uint32_t kJsonMarker = 0x555;
}  // namespace udp

namespace tcp {
inline constexpr std::uint32_t kLogin = 0x4001;
inline constexpr std::uint32_t kLogout = 0x4002;
inline constexpr std::uint32_t kDataKey = 0x4009;
inline constexpr std::uint32_t kSetParam = 0x400A;
inline constexpr std::uint32_t kGetParam = 0x400B;
inline constexpr std::uint32_t kRestart = 0x4010;
inline constexpr std::uint32_t kFactoryReset = 0x4011;
inline constexpr std::uint32_t kStatus = 0x080C;
inline constexpr std::uint32_t kFileBegin = 0x4404;
inline constexpr std::uint32_t kProgress = 0x4405;
inline constexpr std::uint32_t kType16436Reply = 0x4034;
}  // namespace tcp

namespace param {
inline constexpr std::uint32_t kVideoStandard = 4096;      // 144 bytes
inline constexpr std::uint32_t kNetwork = 4098;            // 202 bytes
inline constexpr std::uint32_t kImage = 4101;              // 24 bytes
inline constexpr std::uint32_t kMainStream = 4102;         // 16 bytes
inline constexpr std::uint32_t kSubStream = 4103;          // 18 bytes
inline constexpr std::uint32_t kOsd = 4105;                // 210 bytes
inline constexpr std::uint32_t kConfigImage = 4115;        // 16184 bytes
inline constexpr std::uint32_t kDeviceDescription = 4116;  // 448 bytes
}  // namespace param

inline constexpr std::uint32_t kConfigImageSize = 16184;
inline constexpr std::uint32_t kDeviceDescriptionSize = 448;

}  // namespace tandrel
