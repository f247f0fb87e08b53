#pragma once

// Ids of the templates' controls and of the menu commands. A control's objectName is its id, so
// code and tests find it by these names. Ids are unique within one template only: the same
// number may name different controls in different templates.
namespace tandrel::res {

// The two buttons that close a dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// The main window.
namespace main_ids {
inline constexpr int kDeviceList = 1000;
inline constexpr int kAdapterCombo = 1001;
inline constexpr int kSelectedList = 1002;
inline constexpr int kSearchButton = 1003;
inline constexpr int kSelectAll = 1004;
inline constexpr int kTabControl = 1005;
inline constexpr int kStatusLine = 1006;
inline constexpr int kSelectedCaption = 1007;
inline constexpr int kFilter = 1008;        // the device list's filter box
inline constexpr int kExport = 1009;        // 导出…, with its menu of the two lists
inline constexpr int kSelectFailed = 1010;  // 选择失败的设备: ticks the devices whose run failed
// The About entry of the system menu; without one, the About button's id.
inline constexpr int kAboutCommand = 16;
}  // namespace main_ids

// The device list's context menu.
namespace menu_ids {
inline constexpr int kSetIp = 32771;
inline constexpr int kSetMac = 32772;  // never shown
inline constexpr int kFactoryReset = 32773;
inline constexpr int kIpReset = 32774;
inline constexpr int kFactoryIpReset = 32775;
inline constexpr int kSyncTime = 32776;
inline constexpr int kReboot = 32777;
inline constexpr int kSetSerial = 32778;
inline constexpr int kUpgrade = 32779;
}  // namespace menu_ids

// Tab "网络配置".
namespace net_config_ids {
inline constexpr int kStartIpCaption = 1020;
inline constexpr int kStartIp = 1012;
inline constexpr int kMaskCaption = 1021;
inline constexpr int kMask = 1013;
inline constexpr int kGatewayCaption = 1022;
inline constexpr int kGateway = 1014;
inline constexpr int kUseDhcp = 1009;
inline constexpr int kSameIp = 1010;
inline constexpr int kSkipUsedIp = 1034;
inline constexpr int kPreviewIp = 1016;
inline constexpr int kApplyIp = 1015;
inline constexpr int kIpError = 1032;
inline constexpr int kStartSerialCaption = 1117;
inline constexpr int kStartSerial = 1058;
inline constexpr int kPreviewSerial = 1137;
inline constexpr int kApplySerial = 1138;
inline constexpr int kImportPlan = 1162;  // 导入计划…: a site plan for the IP half's apply
inline constexpr int kConfirmBySearch = 1160;  // 完成后重新搜索确认
}  // namespace net_config_ids

// Tab "设备升级".
namespace remote_update_ids {
inline constexpr int kUpgradeGroup = 1051;
inline constexpr int kUpgradePathCaption = 1054;
inline constexpr int kUpgradePath = 1038;
inline constexpr int kBrowseUpgrade = 1042;
inline constexpr int kUpgrade = 1043;
inline constexpr int kConfigGroup = 1052;
inline constexpr int kConfigPathCaption = 1055;
inline constexpr int kConfigPath = 1040;
inline constexpr int kBrowseConfig = 1044;
inline constexpr int kImportConfig = 1045;
inline constexpr int kVerifyConfig = 1056;
inline constexpr int kToolsGroup = 1053;
inline constexpr int kFactoryReset = 1046;
inline constexpr int kIpReset = 1047;
inline constexpr int kFactoryIpReset = 1050;
inline constexpr int kSyncTime = 1048;
inline constexpr int kReboot = 1049;
inline constexpr int kJobsCaption = 1150;
inline constexpr int kJobs = 1151;             // how many devices a session run serves at once
inline constexpr int kConfirmBySearch = 1160;  // 完成后重新搜索确认
}  // namespace remote_update_ids

// Tab "参数设置".
namespace param_setting_ids {
inline constexpr int kParamGroup = 1053;
inline constexpr int kNameCaption = 1141;
inline constexpr int kParamName = 1139;
inline constexpr int kValueCaption = 1142;
inline constexpr int kParamValue = 1140;
inline constexpr int kSet = 1143;
inline constexpr int kQuery = 1144;
inline constexpr int kJobsCaption = 1150;
inline constexpr int kJobs = 1151;  // how many devices a session run serves at once
inline constexpr int kDefaultsGroup = 1052;
inline constexpr int kPathCaption = 1055;
inline constexpr int kPath = 1040;
inline constexpr int kBrowse = 1044;
inline constexpr int kImport = 1045;
inline constexpr int kVerify = 1046;
}  // namespace param_setting_ids

// "IP冲突": kIdOk answers "是", kIdCancel "否".
namespace ip_conflict_ids {
inline constexpr int kOldIp = 1122;
inline constexpr int kNewIp = 1120;
inline constexpr int kQuestion = 1119;
inline constexpr int kRemember = 1121;
}  // namespace ip_conflict_ids

// "设置IP".
namespace set_ip_ids {
inline constexpr int kOldIpCaption = 1122;
inline constexpr int kOldIp = 1011;
inline constexpr int kNewIpCaption = 1120;
inline constexpr int kNewIp = 1123;
inline constexpr int kMaskCaption = 1021;
inline constexpr int kMask = 1013;
inline constexpr int kGatewayCaption = 1022;
inline constexpr int kGateway = 1014;
inline constexpr int kUseDhcp = 1009;
inline constexpr int kError = 1124;
}  // namespace set_ip_ids

// "设置SN".
namespace set_serial_ids {
inline constexpr int kOldSerialCaption = 1128;
inline constexpr int kOldSerial = 1126;
inline constexpr int kNewSerialCaption = 1129;
inline constexpr int kNewSerial = 1127;
}  // namespace set_serial_ids

// "关于 Tandrel".
namespace about_ids {
inline constexpr int kVersionCaption = 1132;
inline constexpr int kBuildDateCaption = 1133;
inline constexpr int kEditionCaption = 1008;
inline constexpr int kVersion = 1134;
inline constexpr int kBuildDate = 1135;
inline constexpr int kEdition = 1136;
inline constexpr int kOpenRecordFolder = 1161;  // the run record's folder in the file manager
}  // namespace about_ids

}  // namespace tandrel::res
