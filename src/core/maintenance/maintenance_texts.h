#pragma once

#include <string>

// Fixed texts of the maintenance page: the operation names of column 6 and the outcomes of
// column 7 that only this page writes (the shared ones are in core/status_texts.h). They are
// shown exactly as written here.
namespace tandrel::maintenance_text {

// Refusals of inputs that do not fit the page's fixed buffers.
inline constexpr const char* kPathTooLong = "失败，原因：文件路径超过259个字符";
inline constexpr const char* kConfigFileTooLarge = "失败，原因：配置文件超过20000字节";

inline constexpr const char* kUpgradeOperation = "设备升级";
inline constexpr const char* kUpgrading = "正在升级……";
inline constexpr const char* kUpgradeSucceeded = "升级成功";
inline constexpr const char* kUpgradeFailed = "升级失败";

inline constexpr const char* kImportOperation = "导入配置文件";
inline constexpr const char* kImporting = "正在导入……";
inline constexpr const char* kImportSucceeded = "导入成功";
inline constexpr const char* kImportFailed = "导入失败";

inline constexpr const char* kVerifyOperation = "校验参数";
inline constexpr const char* kVerifying = "...";

// "升级失败 Error code: N"
inline std::string upgradeErrorText(int code) {
    return std::string(kUpgradeFailed) + " Error code: " + std::to_string(code);
}

}  // namespace tandrel::maintenance_text
