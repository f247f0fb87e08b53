#pragma once

// Texts the pages share: file-dialog filters and the questions asked while their work runs.
namespace tandrel::page_text {

// Every filter ends with all files, so a file without an extension can still be chosen.
inline constexpr const char* kAllFilesFilter = "所有文件 (*)";
inline constexpr const char* kUpgradeFilter = "Data Files (*.ram *.img *.cfg);;所有文件 (*)";
inline constexpr const char* kConfigFilter = "Data Files (*.cfg);;所有文件 (*)";
inline constexpr const char* kDefaultsFilter = "Data Files (*.json);;所有文件 (*)";

inline constexpr const char* kRunQuitQuestion = "设备操作正在进行，确定退出吗？";
inline constexpr const char* kUpgradeQuitQuestion = "升级正在进行，确定退出吗？";
inline constexpr const char* kDeviceAlreadyUpgrading = "所选设备正在升级，请等升级完成后再试。";

}  // namespace tandrel::page_text
