#pragma once

#include "core/translatable.h"

// Texts of the confirmation by a second search, written into the selected list's column 7.
namespace tandrel::confirm_text {

// The device answered the second search with every value it was sent (or answered again).
inline constexpr const char* kConfirmed = TANDREL_TEXT("tandrel", "成功，已确认");
// The same for an address that was already in use when it was sent.
inline constexpr const char* kConfirmedDespiteConflict =
    TANDREL_TEXT("tandrel", "成功，已确认（但该IP已被占用）");
// A row sent without an acknowledgement and with no confirmation asked for.
inline constexpr const char* kSentUnconfirmed = TANDREL_TEXT("tandrel", "已发送（未确认）");
// The second search did not hear the device.
inline constexpr const char* kNoAnswer = TANDREL_TEXT("tandrel", "未确认：设备无应答");
// The device did not answer again within the bound after a reboot or reset (%1 seconds).
inline constexpr const char* kNoAnswerWithin =
    TANDREL_TEXT("tandrel", "未确认：设备在 %1 秒内无应答");
// The device still shows its old value (%1 the field, %2 the value).
inline constexpr const char* kStillShows = TANDREL_TEXT("tandrel", "未确认：%1仍为 %2");
// The device shows another value than the one sent and than its old one.
inline constexpr const char* kNowShows = TANDREL_TEXT("tandrel", "未确认：%1为 %2");
// Rows waiting for the second search.
inline constexpr const char* kConfirming = TANDREL_TEXT("tandrel", "正在重新搜索确认……");

// The field names put into kStillShows and kNowShows.
inline constexpr const char* kFieldIp = TANDREL_TEXT("tandrel", "IP");
inline constexpr const char* kFieldNetmask = TANDREL_TEXT("tandrel", "子网掩码");
inline constexpr const char* kFieldGateway = TANDREL_TEXT("tandrel", "网关");
inline constexpr const char* kFieldDhcp = TANDREL_TEXT("tandrel", "DHCP");
inline constexpr const char* kFieldSerial = TANDREL_TEXT("tandrel", "SN号");
// The DHCP values as kStillShows and kNowShows show them.
inline constexpr const char* kDhcpOn = TANDREL_TEXT("tandrel", "开启");
inline constexpr const char* kDhcpOff = TANDREL_TEXT("tandrel", "关闭");

}  // namespace tandrel::confirm_text
