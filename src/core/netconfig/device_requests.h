#pragma once

#include "core/translatable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/row_status.h"
#include "core/status_texts.h"
#include "core/ui_text.h"
#include "protocol/device_info.h"
#include "protocol/netlib_udp.h"

namespace tandrel {

// Texts of the network configuration operations; "成功" and "失败" are the shared ones.
inline constexpr const char* kStatusSuccessDespiteConflict =
    TANDREL_TEXT("tandrel", "成功（但该IP已被占用）");
inline constexpr const char* kStatusNotSet = TANDREL_TEXT("tandrel", "未设置");
inline constexpr const char* kBadIpText = TANDREL_TEXT("tandrel", "IP地址不正确");
// A set-network request the device answered with a nonzero result.
inline constexpr const char* kStatusDeviceRefused = TANDREL_TEXT("tandrel", "失败，设备拒绝");
// A set-network request sent but not answered within the wait.
inline constexpr const char* kStatusSentNoAnswer = TANDREL_TEXT("tandrel", "已发送，设备无应答");

// A new or start address is refused when it is 255.255.255.255 or when both its first and its
// last octets are 0 (0.5.6.7 and 10.0.0.0 pass, 0.0.0.0 and 0.5.6.0 do not).
bool isAcceptableNewIp(std::uint32_t address);

// Mask, gateway and DHCP flag that every set-IP request of one run carries.
struct NetworkSettings {
    std::uint32_t netmask = 0;
    std::uint32_t gateway = 0;
    bool dhcp = false;
};

// Writes the four set-IP fields into a copy of a discovered record; every other byte stays as
// discovery delivered it. False (record unchanged) when the new address text does not fit.
bool fillSetIpRequest(DeviceInfo& record, const std::string& newIp,
                      const NetworkSettings& settings);

// Serial numbers live in a 64-byte field with its NUL: at most 63 GBK bytes.
inline constexpr std::size_t kMaxSerialBytes = DeviceInfo::kSerial.width - 1;
bool serialFits(std::string_view utf8);
UiText serialTooLongMessage(std::string_view utf8);
// An empty serial text is never sent: the device would be left without a serial number.
inline constexpr const char* kEmptySerialMessage =
    TANDREL_TEXT("tandrel", "SN号不能为空，未发送任何设置");

// Where the operations send their records; the network by default, a recorder in unit tests.
class RecordSender {
  public:
    virtual ~RecordSender() = default;
    virtual SetNetworkAnswer setNetwork(const std::string& adapterAddress,
                                        const DeviceInfo& record) = 0;
    virtual int command(const std::string& adapterAddress, std::uint32_t cmd,
                        const DeviceInfo& record) = 0;
};

RecordSender& networkRecordSender();

// The row outcome of a sent set-network request: "成功" (or `successText`) only when the
// device acknowledged it.
RowStatus setNetworkStatus(SetNetworkAnswer answer, const char* successText);

}  // namespace tandrel
