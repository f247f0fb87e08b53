#pragma once

#include "core/translatable.h"

#include <string>

#include "core/ui_text.h"

// Fixed texts of the maintenance page: the operation names of column 6 and the outcomes of
// column 7 that only this page writes (the shared ones are in core/status_texts.h). They are
// shown exactly as written here.
namespace tandrel::maintenance_text {

// Refusals of inputs that do not fit the page's fixed buffers.
inline constexpr const char* kPathTooLong =
    TANDREL_TEXT("tandrel", "失败，原因：文件路径超过259个字符");
inline constexpr const char* kConfigFileTooLarge =
    TANDREL_TEXT("tandrel", "失败，原因：配置文件超过20000字节");

inline constexpr const char* kUpgradeOperation = TANDREL_TEXT("tandrel", "设备升级");
inline constexpr const char* kUpgrading = TANDREL_TEXT("tandrel", "正在升级……");
inline constexpr const char* kUpgradeSucceeded = TANDREL_TEXT("tandrel", "升级成功");
inline constexpr const char* kUpgradeFailed = TANDREL_TEXT("tandrel", "升级失败");
inline constexpr const char* kUpgradeCancelled = TANDREL_TEXT("tandrel", "已取消");

inline constexpr const char* kImportOperation = TANDREL_TEXT("tandrel", "导入配置文件");
inline constexpr const char* kImporting = TANDREL_TEXT("tandrel", "正在导入……");
inline constexpr const char* kImportSucceeded = TANDREL_TEXT("tandrel", "导入成功");
inline constexpr const char* kImportFailed = TANDREL_TEXT("tandrel", "导入失败");

inline constexpr const char* kVerifyOperation = TANDREL_TEXT("tandrel", "校验参数");
inline constexpr const char* kVerifying = "...";

// "升级失败 Error code: N"
inline constexpr const char* kUpgradeErrorCode = TANDREL_TEXT("tandrel", "升级失败 Error code: %1");
inline UiText upgradeErrorText(int code) {
    return UiText(kUpgradeErrorCode, {std::to_string(code)});
}

}  // namespace tandrel::maintenance_text
