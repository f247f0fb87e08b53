/*
 * Message texts for the plan reader and checker, and a few texts for plan apply. Each constant is
 * a format string whose %1, %2 and %3 slots are filled in when the text is used.
 */
#pragma once

#include "core/translatable.h"

// Texts of the plan reader and checker. A problem's line number is reported beside its text
// (planLineLabel), never inside it.
namespace tandrel::plan_text {

// %1 takes the problem's line number, and planLineLabel uses this label only for lines above 0.
inline constexpr const char* kLineLabel = TANDREL_TEXT("tandrel", "第%1行：");
inline constexpr const char* kRowNotFound = TANDREL_TEXT("tandrel", "未找到");
// A row of a plan apply stopped after its parameters, before its serial number and network
// settings.
inline constexpr const char* kCancelled = TANDREL_TEXT("tandrel", "已取消");
// The header of a plan apply's line column.
inline constexpr const char* kLineHeader = TANDREL_TEXT("tandrel", "行号");

// Reading
inline constexpr const char* kNotUtf8 = TANDREL_TEXT("tandrel", "文件不是UTF-8编码的文本");
// %1 takes the byte limit of a plan file.
inline constexpr const char* kFileTooLarge = TANDREL_TEXT("tandrel", "计划文件过大（最多%1字节）");
// One text covers both CSV quoting faults: a quote left open, or characters after a closing quote.
inline constexpr const char* kCsvQuotes =
    TANDREL_TEXT("tandrel", "CSV格式错误：引号不成对，或引号后还有其他字符");
inline constexpr const char* kCsvUnreadable = TANDREL_TEXT("tandrel", "无法读取CSV内容");
inline constexpr const char* kNoHeader = TANDREL_TEXT("tandrel", "缺少表头行");
inline constexpr const char* kNoRows = TANDREL_TEXT("tandrel", "计划中没有设备行");
// %1 is the unknown name and %2 is the list of column names a plan accepts.
inline constexpr const char* kUnknownColumn = TANDREL_TEXT("tandrel", "未知的列：%1，可用的列：%2");
inline constexpr const char* kDuplicateColumn = TANDREL_TEXT("tandrel", "列“%1”出现了两次");
inline constexpr const char* kBothKeyColumns =
    TANDREL_TEXT("tandrel", "mac列和serial列只能有其中一个");
inline constexpr const char* kNoKeyColumn = TANDREL_TEXT("tandrel", "缺少mac列或serial列");
// %1 is the row's field count and %2 is the header's, for example 5 fields against a 6-column
// header.
inline constexpr const char* kFieldCount = TANDREL_TEXT("tandrel", "本行有%1个字段，表头有%2个");
inline constexpr const char* kEmptyKey = TANDREL_TEXT("tandrel", "“%1”为空");
// %1 is the value as written, which was neither yes nor no.
inline constexpr const char* kBadDhcp = TANDREL_TEXT("tandrel", "dhcp的值只能是yes或no：%1");
inline constexpr const char* kJsonSyntax = TANDREL_TEXT("tandrel", "JSON格式错误：%1");
inline constexpr const char* kJsonNotArray = TANDREL_TEXT("tandrel", "JSON计划应为对象数组");
inline constexpr const char* kJsonNotObject = TANDREL_TEXT("tandrel", "此项不是JSON对象");
inline constexpr const char* kJsonBadValue =
    TANDREL_TEXT("tandrel", "“%1”的值应为文本、数字或true/false");

// Checking
inline constexpr const char* kBadMac = TANDREL_TEXT("tandrel", "MAC地址格式错误：%1");
// %1 is the MAC or serial number, and %2 is the line where it first appeared.
inline constexpr const char* kDuplicateKey = TANDREL_TEXT("tandrel", "设备%1已在第%2行出现");
inline constexpr const char* kBadIp = TANDREL_TEXT("tandrel", "IP地址格式错误：%1");
inline constexpr const char* kBadMaskText = TANDREL_TEXT("tandrel", "子网掩码格式错误：%1");
inline constexpr const char* kBadGatewayText = TANDREL_TEXT("tandrel", "网关格式错误：%1");
inline constexpr const char* kDuplicateIp = TANDREL_TEXT("tandrel", "IP地址%1与第%2行相同");
inline constexpr const char* kNetworkAddress =
    TANDREL_TEXT("tandrel", "IP地址%1是子网（子网掩码%2）的网络地址");
inline constexpr const char* kBroadcastAddress =
    TANDREL_TEXT("tandrel", "IP地址%1是子网（子网掩码%2）的广播地址");
inline constexpr const char* kBadMask =
    TANDREL_TEXT("tandrel", "子网掩码%1无效：须为连续的1后接连续的0，且最多为255.255.255.252");
inline constexpr const char* kGatewayOutside =
    TANDREL_TEXT("tandrel", "网关%1不在IP地址%2的子网（子网掩码%3）内");
// %2 names the device that already uses the address.
inline constexpr const char* kAddressHeld =
    TANDREL_TEXT("tandrel", "IP地址%1已被设备%2占用，且计划没有改变该设备的地址");
// %1 is the new serial number and %2 is the byte limit it exceeds.
inline constexpr const char* kSerialTooLong = TANDREL_TEXT("tandrel", "新SN号“%1”超过%2个字节");
inline constexpr const char* kDuplicateNewSerial =
    TANDREL_TEXT("tandrel", "新SN号“%1”与第%2行相同");
inline constexpr const char* kSerialAmbiguous = TANDREL_TEXT("tandrel", "SN号%1对应多台设备：%2");

}  // namespace tandrel::plan_text
