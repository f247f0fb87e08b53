/*
 * Message texts of the run record writer and reader, and the headers of the history listing.
 */
#pragma once

#include "core/translatable.h"

// Texts of the run record and its listing.
namespace tandrel::record_text {

// Used when no record folder can be derived from the environment.
inline constexpr const char* kNoFolder =
    TANDREL_TEXT("tandrel", "无法写入运行记录：未设置HOME或XDG_STATE_HOME");
// %1 is the path and %2 is the system's or exception's error text.
inline constexpr const char* kWriteFailed = TANDREL_TEXT("tandrel", "无法写入运行记录%1：%2");
inline constexpr const char* kReadFailed = TANDREL_TEXT("tandrel", "无法读取运行记录%1：%2");
// %1 is the file path and %2 is its 1-based line number, counting blank lines.
inline constexpr const char* kLineSkipped =
    TANDREL_TEXT("tandrel", "运行记录%1第%2行无法读取，已跳过");

// The headers of the history listing.
inline constexpr const char* kTimeHeader = TANDREL_TEXT("tandrel", "时间");
inline constexpr const char* kCommandHeader = TANDREL_TEXT("tandrel", "命令");
inline constexpr const char* kMacHeader = TANDREL_TEXT("tandrel", "Mac地址");
inline constexpr const char* kIpHeader = TANDREL_TEXT("tandrel", "IP地址");
inline constexpr const char* kChangesHeader = TANDREL_TEXT("tandrel", "修改");
inline constexpr const char* kStatusHeader = TANDREL_TEXT("tandrel", "状态");

}  // namespace tandrel::record_text
