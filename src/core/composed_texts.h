#pragma once

#include <string_view>
#include <vector>

#include "core/translatable.h"

// Patterns (see ui_text.h) of texts that the core or a front end builds around a changing part
// and reports as a UiText: a front end translates the pattern and puts the parts back.
namespace tandrel {

namespace composed {
inline constexpr const char* kMaskNotContiguous =
    TANDREL_TEXT("tandrel", "子网掩码%1不是连续的1后接连续的0，未发送任何设置");
inline constexpr const char* kGatewayOutsideSubnet =
    TANDREL_TEXT("tandrel", "网关%1不在新IP地址%2的子网（子网掩码%3）内，未发送任何设置");
inline constexpr const char* kMaskWithoutHosts =
    TANDREL_TEXT("tandrel", "子网掩码%1的子网没有可分配给设备的地址，未发送任何设置");
inline constexpr const char* kNetworkOrBroadcastAddress =
    TANDREL_TEXT("tandrel", "IP地址%1是其子网（子网掩码%2）的网络地址或广播地址，未发送任何设置");
inline constexpr const char* kSerialTooLong =
    TANDREL_TEXT("tandrel", "SN号“%1”超过%2个字节，未发送任何设置");
inline constexpr const char* kDefaultsTooLarge =
    TANDREL_TEXT("tandrel", "失败，原因：文件过大（最多%1字节）");
inline constexpr const char* kParamSetPreview = TANDREL_TEXT("tandrel", "设置 \"%1\"");
inline constexpr const char* kParamQueryPreview = TANDREL_TEXT("tandrel", "查询 \"%1\"");
inline constexpr const char* kIpConflictQuestion =
    TANDREL_TEXT("tandrel", "原IP地址：%1  新IP地址：%2\n新设置的IP地址被占用，是否仍要继续设置？");
inline constexpr const char* kUnknownParameter =
    TANDREL_TEXT("tandrel", "未知参数：%1，可用的参数：%2");
inline constexpr const char* kUnknownParamValue =
    TANDREL_TEXT("tandrel", "参数“%1”没有设置值：%2，可用的值：%3");
inline constexpr const char* kCannotOpenFile = TANDREL_TEXT("tandrel", "无法打开文件：%1");
}  // namespace composed

}  // namespace tandrel
