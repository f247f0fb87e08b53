#pragma once

// The outcome texts of the selected list's column 7 ("状态") that several pages write, each
// defined once. A page's own texts live with its operations (the maintenance page's in
// maintenance/maintenance_texts.h, the network page's in netconfig/device_requests.h).
namespace tandrel {

inline constexpr const char* kStatusSuccess = "成功";
inline constexpr const char* kStatusFailed = "失败";
inline constexpr const char* kStatusCannotConnect = "失败，原因：无法连接设备";
inline constexpr const char* kStatusCannotOpenFile = "失败，原因：无法打开文件";
inline constexpr const char* kStatusUnknownCause = "失败:原因未知!";
inline constexpr const char* kStatusConsistent = "一致";
inline constexpr const char* kStatusMismatch = "不匹配";

}  // namespace tandrel
