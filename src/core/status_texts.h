#pragma once

#include "core/translatable.h"

// The outcome texts of the selected list's column 7 ("状态") that several pages write, each
// defined once. A page's own texts live with its operations (the maintenance page's in
// maintenance/maintenance_texts.h, the network page's in netconfig/device_requests.h).
namespace tandrel {

// A question of the tool's own (%1) with the number of devices it is about (%2), and with how
// many of them the window's filter hides (%3).
inline constexpr const char* kQuestionCount = TANDREL_TEXT("tandrel", "%1\n共 %2 台设备。");
inline constexpr const char* kQuestionCountHidden =
    TANDREL_TEXT("tandrel", "%1\n共 %2 台设备，其中 %3 台被筛选隐藏。");
inline constexpr const char* kStatusSuccess = TANDREL_TEXT("tandrel", "成功");
inline constexpr const char* kStatusFailed = TANDREL_TEXT("tandrel", "失败");
// A row that a run ended before reaching.
inline constexpr const char* kStatusNotRun = TANDREL_TEXT("tandrel", "未执行");
inline constexpr const char* kStatusCannotConnect =
    TANDREL_TEXT("tandrel", "失败，原因：无法连接设备");
inline constexpr const char* kStatusCannotOpenFile =
    TANDREL_TEXT("tandrel", "失败，原因：无法打开文件");
inline constexpr const char* kStatusUnknownCause = TANDREL_TEXT("tandrel", "失败:原因未知!");
// A UDP command for a device whose MAC another listed device has too: every device with that
// MAC would obey it, so nothing was sent.
inline constexpr const char* kStatusSharedMac =
    TANDREL_TEXT("tandrel", "失败，MAC地址重复，未发送");
inline constexpr const char* kStatusConsistent = TANDREL_TEXT("tandrel", "一致");
inline constexpr const char* kStatusMismatch = TANDREL_TEXT("tandrel", "不匹配");

}  // namespace tandrel
