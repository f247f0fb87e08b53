#pragma once

#include "core/translatable.h"

// The user texts that the window code sets (UTF-8), each defined once and shown through
// Translation::text; the templates carry their own. Texts that the operations write into the
// selected list live with the operations.
namespace tandrel::gui_text {

// Title of message boxes.
inline constexpr const char* kApplicationTitle = "Tandrel";
inline constexpr const char* kYesButton = TANDREL_TEXT("tandrel", "是(&Y)");
inline constexpr const char* kNoButton = TANDREL_TEXT("tandrel", "否(&N)");
inline constexpr const char* kOkButton = TANDREL_TEXT("tandrel", "确定");
// The busy indicator of work over devices: its Cancel, and its text once Cancel was pressed.
inline constexpr const char* kCancelButton = TANDREL_TEXT("tandrel", "取消");
inline constexpr const char* kStopping = TANDREL_TEXT("tandrel", "正在停止……");
// Asked when the window is closed while a page's run still serves devices (default No).
inline constexpr const char* kRunQuitQuestion =
    TANDREL_TEXT("tandrel", "设备操作正在进行，确定退出吗？");
inline constexpr const char* kUpgradeQuitQuestion =
    TANDREL_TEXT("tandrel", "升级正在进行，确定退出吗？");

// The main window. Its title is kMainTitle followed by the version text.
inline constexpr const char* kMainTitle = TANDREL_TEXT("tandrel", "搜索工具 ");
inline constexpr const char* kSelectAll = TANDREL_TEXT("tandrel", "全选");
inline constexpr const char* kSearch = TANDREL_TEXT("tandrel", "搜索");
inline constexpr const char* kSelectedCaption = TANDREL_TEXT("tandrel", "已选择：");
inline constexpr const char* kStatusIdle = TANDREL_TEXT("tandrel", "状态");
inline constexpr const char* kStatusSearching = TANDREL_TEXT("tandrel", "状态：获取中");
inline constexpr const char* kStatusSearched = TANDREL_TEXT("tandrel", "状态：获取完成");
// After a search: how many devices it found (%1), and while a filter is set how many it shows.
inline constexpr const char* kStatusFound = TANDREL_TEXT("tandrel", "状态：获取完成，共 %1 台设备");
inline constexpr const char* kStatusShown = TANDREL_TEXT("tandrel", "，显示 %1 台");
// Devices of the list that share their IP address with another listed device.
inline constexpr const char* kStatusSharedAddresses =
    TANDREL_TEXT("tandrel", "，其中 %1 台设备IP地址重复");
// Devices of the list that share their MAC with another listed device; commands sent by MAC
// are refused for them.
inline constexpr const char* kStatusSharedMacs =
    TANDREL_TEXT("tandrel", "，其中 %1 台设备MAC地址重复");
// A search that ended before the network went quiet: at the device limit (%1 devices), or at
// its time bound (%1 seconds); devices that answered later are not listed.
inline constexpr const char* kStatusDeviceLimit =
    TANDREL_TEXT("tandrel", "，已达 %1 台上限，其后应答的设备未列出");
inline constexpr const char* kStatusTimeBound =
    TANDREL_TEXT("tandrel", "，搜索已到 %1 秒时限，其后应答的设备未列出");
// The filter box's switch that shows only those devices.
inline constexpr const char* kOnlySharedAddresses =
    TANDREL_TEXT("tandrel", "只显示IP地址重复的设备");
// After kStatusSearched when some adapters could not take the tool's port (%1: their names).
inline constexpr const char* kListSeparator =
    TANDREL_TEXT("tandrel", "、");  // between names in a running text
inline constexpr const char* kSkippedAdapters = TANDREL_TEXT("tandrel", "（未能使用网卡：%1）");
inline constexpr const char* kFilterPlaceholder = TANDREL_TEXT("tandrel", "筛选");
inline constexpr const char* kExportDeviceList =
    TANDREL_TEXT("tandrel", "设备列表…");  // the 导出… button's menu
inline constexpr const char* kExportSelectedList = TANDREL_TEXT("tandrel", "已选择列表…");
inline constexpr const char* kExportDeviceTitle =
    TANDREL_TEXT("tandrel", "导出设备列表");  // the save dialog's title
inline constexpr const char* kExportSelectedTitle = TANDREL_TEXT("tandrel", "导出已选择列表");
inline constexpr const char* kNetConfigTab = TANDREL_TEXT("tandrel", "网络配置");
inline constexpr const char* kRemoteUpdateTab = TANDREL_TEXT("tandrel", "设备升级");
inline constexpr const char* kParamSettingTab = TANDREL_TEXT("tandrel", "参数设置");
// The system menu's About entry; the About button shows it without "(&A)...".
inline constexpr const char* kAboutMenuText = TANDREL_TEXT("tandrel", "关于 Tandrel(&A)...");
inline constexpr const char* kAboutMenuSuffix = "(&A)...";
// The device menu's pop-up, and the two items whose shown texts differ from the menu's.
inline constexpr const char* kDeviceMenuPopup = TANDREL_TEXT("tandrel", "快捷菜单");
inline constexpr const char* kIpResetItem = TANDREL_TEXT("tandrel", "IP复位");
inline constexpr const char* kFactoryIpResetItem = TANDREL_TEXT("tandrel", "恢复出厂+IP复位");

// Tab "网络配置" and the set-IP and set-SN dialogs.
inline constexpr const char* kStartSerialCaption = TANDREL_TEXT("tandrel", "起始SN号");
inline constexpr const char* kCheckingIp = TANDREL_TEXT("tandrel", "正在检测IP地址…");
inline constexpr const char* kSettingIp = TANDREL_TEXT("tandrel", "正在设置IP地址…");
inline constexpr const char* kSettingSerial = TANDREL_TEXT("tandrel", "正在设置SN号…");
inline constexpr const char* kSetIpTitle = TANDREL_TEXT("tandrel", "设置IP地址");
inline constexpr const char* kSetSerialTitle = TANDREL_TEXT("tandrel", "设置SN号");
// 导入计划…: the file choice, the problems of a plan (each after its line label), what the
// import did (%1 devices ticked, %2 plan rows that name no listed device) and the apply.
inline constexpr const char* kImportPlanTitle = TANDREL_TEXT("tandrel", "导入计划");
inline constexpr const char* kPlanFileFilter =
    TANDREL_TEXT("tandrel", "计划文件 (*.csv *.json);;所有文件 (*)");
inline constexpr const char* kPlanProblems = TANDREL_TEXT("tandrel", "计划有以下问题，未导入：");
inline constexpr const char* kPlanImported = TANDREL_TEXT(
    "tandrel", "已导入计划：勾选了 %1 台设备，%2 行未找到设备。重新搜索或手动更改勾选将取消计划。");
inline constexpr const char* kImportPlanTip = TANDREL_TEXT(
    "tandrel",
    "载入CSV或JSON计划，勾选其中的设备，“应用设置”即按计划设置；重新搜索或手动更改勾选将取消计划");
inline constexpr const char* kApplyingPlan = TANDREL_TEXT("tandrel", "正在按计划设置…");

// "IP冲突".
// The two addresses (%1), each on a line of its own.
inline constexpr const char* kOldIpLine = TANDREL_TEXT("tandrel", "原IP地址：%1");
inline constexpr const char* kNewIpLine = TANDREL_TEXT("tandrel", "新IP地址：%1");
inline constexpr const char* kConflictQuestion =
    TANDREL_TEXT("tandrel", "新设置的IP地址被占用，是否仍要继续设置？");

// Tabs "设备升级" and "参数设置": file choice and busy indicators. Every filter ends with all
// files, so a file without an extension can still be chosen.
inline constexpr const char* kChooseUpgradeFile = TANDREL_TEXT("tandrel", "选择升级文件");
inline constexpr const char* kUpgradeFileFilter =
    TANDREL_TEXT("tandrel", "Data Files (*.ram *.img *.cfg);;所有文件 (*)");
// The same Chinese title for two kinds of file, each with its own translation.
inline constexpr tandrel::SourceText kChooseConfigImage =
    TANDREL_TEXT_FOR("tandrel", "选择配置文件", "configuration image");
inline constexpr tandrel::SourceText kChooseDefaultsFile =
    TANDREL_TEXT_FOR("tandrel", "选择配置文件", "default parameter file");
inline constexpr const char* kConfigFileFilter =
    TANDREL_TEXT("tandrel", "Data Files (*.cfg);;所有文件 (*)");
inline constexpr const char* kDefaultsFileFilter =
    TANDREL_TEXT("tandrel", "Data Files (*.json);;所有文件 (*)");
// Typed as the upgrade path, it turns the next file choice into the file's MD5 digest.
inline constexpr const char* kDigestRequest = "md5";
inline constexpr const char* kComputingDigest = TANDREL_TEXT("tandrel", "正在计算MD5……");
// The upgrade's Cancel, and the question before an upgrade: the number of devices (%1), the
// file's name (%2), size in bytes (%3) and MD5 (%4).
inline constexpr const char* kUpgradeButton = TANDREL_TEXT("tandrel", "升级");
inline constexpr const char* kCancelUpgrade = TANDREL_TEXT("tandrel", "取消升级");
inline constexpr const char* kUpgradeQuestion =
    TANDREL_TEXT("tandrel", "将升级 %1 台设备。\n升级文件：%2\n大小：%3 字节\nMD5：%4\n是否继续？");
// The same when ticked devices are hidden by the filter (%5 of them).
inline constexpr const char* kUpgradeQuestionHidden = TANDREL_TEXT(
    "tandrel",
    "将升级 %1 台设备，其中 %5 台被筛选隐藏。\n升级文件：%2\n大小：%3 字节\nMD5：%4\n是否继续？");

inline constexpr const char* kDeviceAlreadyUpgrading =
    TANDREL_TEXT("tandrel", "所选设备正在升级，请等升级完成后再试。");
inline constexpr const char* kVerifyButton =
    TANDREL_TEXT("tandrel", "校验");  // the template's "检验" reads so on screen
inline constexpr const char* kImportingDefaults = TANDREL_TEXT("tandrel", "默认参数导入……");
inline constexpr const char* kVerifyingDefaults = TANDREL_TEXT("tandrel", "校验默认参数……");

// "关于 Tandrel".
inline constexpr const char* kVersionCaption = TANDREL_TEXT("tandrel", "版本号：");
inline constexpr const char* kBuildDateCaption = TANDREL_TEXT("tandrel", "程序编译时间：");
inline constexpr const char* kEditionCaption = TANDREL_TEXT("tandrel", "版本类型：");
inline constexpr const char* kEdition = TANDREL_TEXT("tandrel", "客户版");
// The About box's button that opens the run record's folder, and why it could not (%1: the
// folder).
inline constexpr const char* kOpenRecordFolder = TANDREL_TEXT("tandrel", "运行记录…");
inline constexpr const char* kRecordFolderFailed =
    TANDREL_TEXT("tandrel", "无法打开运行记录文件夹：%1");

}  // namespace tandrel::gui_text
