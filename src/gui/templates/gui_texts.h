#pragma once

// The user texts that the window code sets (UTF-8), each defined once; the templates carry their
// own. Texts that the operations write into the selected list live with the operations.
namespace tandrel::gui_text {

// Title of message boxes.
inline constexpr const char* kApplicationTitle = "Tandrel";
inline constexpr const char* kYesButton = "是(&Y)";
inline constexpr const char* kNoButton = "否(&N)";
inline constexpr const char* kOkButton = "确定";
// The busy indicator of work over devices: its Cancel, and its text once Cancel was pressed.
inline constexpr const char* kCancelButton = "取消";
inline constexpr const char* kStopping = "正在停止……";
// Asked when the window is closed while a page's run still serves devices (default No).
inline constexpr const char* kRunQuitQuestion = "设备操作正在进行，确定退出吗？";
inline constexpr const char* kUpgradeQuitQuestion = "升级正在进行，确定退出吗？";

// The main window. Its title is kMainTitle followed by the version text.
inline constexpr const char* kMainTitle = "搜索工具 ";
inline constexpr const char* kSelectAll = "全选";
inline constexpr const char* kSearch = "搜索";
inline constexpr const char* kSelectedCaption = "已选择：";
inline constexpr const char* kStatusIdle = "状态";
inline constexpr const char* kStatusSearching = "状态：获取中";
inline constexpr const char* kStatusSearched = "状态：获取完成";
// After a search: how many devices it found (%1), and while a filter is set how many it shows.
inline constexpr const char* kStatusFound = "状态：获取完成，共 %1 台设备";
inline constexpr const char* kStatusShown = "，显示 %1 台";
// After kStatusSearched when some adapters could not take the tool's port (%1: their names).
inline constexpr const char* kSkippedAdapters = "（未能使用网卡：%1）";
inline constexpr const char* kNetConfigTab = "网络配置";
inline constexpr const char* kRemoteUpdateTab = "设备升级";
inline constexpr const char* kParamSettingTab = "参数设置";
// The system menu's About entry; the About button shows it without "(&A)...".
inline constexpr const char* kAboutMenuText = "关于 Tandrel(&A)...";
inline constexpr const char* kAboutMenuSuffix = "(&A)...";
// The device menu's pop-up, and the two items whose shown texts differ from the menu's.
inline constexpr const char* kDeviceMenuPopup = "快捷菜单";
inline constexpr const char* kIpResetItem = "IP复位";
inline constexpr const char* kFactoryIpResetItem = "恢复出厂+IP复位";

// Tab "网络配置" and the set-IP and set-SN dialogs.
inline constexpr const char* kStartSerialCaption = "起始SN号";
inline constexpr const char* kCheckingIp = "正在检测IP地址…";
inline constexpr const char* kSettingIp = "正在设置IP地址…";
inline constexpr const char* kSettingSerial = "正在设置SN号…";
inline constexpr const char* kSetIpTitle = "设置IP地址";
inline constexpr const char* kSetSerialTitle = "设置SN号";

// "IP冲突".
inline constexpr const char* kOldIpPrefix = "原IP地址：";
inline constexpr const char* kNewIpPrefix = "新IP地址：";
inline constexpr const char* kConflictQuestion = "新设置的IP地址被占用，是否仍要继续设置？";

// Tabs "设备升级" and "参数设置": file choice and busy indicators. Every filter ends with all
// files, so a file without an extension can still be chosen.
inline constexpr const char* kChooseUpgradeFile = "选择升级文件";
inline constexpr const char* kUpgradeFileFilter = "Data Files (*.ram *.img *.cfg);;所有文件 (*)";
inline constexpr const char* kChooseConfigFile = "选择配置文件";
inline constexpr const char* kConfigFileFilter = "Data Files (*.cfg);;所有文件 (*)";
inline constexpr const char* kDefaultsFileFilter = "Data Files (*.json);;所有文件 (*)";
// Typed as the upgrade path, it turns the next file choice into the file's MD5 digest.
inline constexpr const char* kDigestRequest = "md5";
inline constexpr const char* kComputingDigest = "正在计算MD5……";
inline constexpr const char* kDeviceAlreadyUpgrading = "所选设备正在升级，请等升级完成后再试。";
inline constexpr const char* kVerifyButton = "校验";  // the template's "检验" reads so on screen
inline constexpr const char* kImportingDefaults = "默认参数导入……";
inline constexpr const char* kVerifyingDefaults = "校验默认参数……";

// "关于 Tandrel".
inline constexpr const char* kVersionCaption = "版本号：";
inline constexpr const char* kBuildDateCaption = "程序编译时间：";
inline constexpr const char* kEditionCaption = "版本类型：";
inline constexpr const char* kEdition = "客户版";

}  // namespace tandrel::gui_text
