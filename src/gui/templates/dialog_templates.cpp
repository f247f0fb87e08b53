/*
 * Holds, as constant data, the layout of every dialog and tab page and the device context menu.
 * Each control entry gives the id that code and tests find it by, its kind, its text marked for
 * translation, its rectangle in dialog units and its style bits, and DialogBuilder turns these
 * into widgets. The templates sit in an unnamed namespace, so dialogTemplate and deviceMenuItems
 * are the only ways in. Where one source text appears twice with different meanings,
 * TANDREL_TEXT_FOR adds a note so each use keeps its own translation.
 */
#include "gui/templates/dialog_templates.h"

#include <cstdio>
#include <cstdlib>

#include "core/translatable.h"
#include "gui/templates/control_ids.h"

namespace tandrel::res {
namespace {

using K = ControlKind;

// The three value labels start empty for code to fill. Their right-aligned captions end at unit
// 102, just before the values begin at 106. The icon has no id and no text, and its rectangle
// alone sets the pixmap size.
const DialogTemplate kAbout{
    kAboutDialog,
    TANDREL_TEXT("tandrel", "关于 Tandrel"),
    212,
    90,
    {
        {kNoId, K::Icon, "", 14, 14, 21, 20},
        {about_ids::kVersionCaption, K::Static, TANDREL_TEXT("tandrel", "版本号："), 47, 19, 55, 8,
         kAlignRight},
        {about_ids::kBuildDateCaption, K::Static, TANDREL_TEXT("tandrel", "程序编译时间："), 47, 35,
         55, 8, kAlignRight},
        {about_ids::kEditionCaption, K::Static, TANDREL_TEXT("tandrel", "版本类型："), 47, 51, 55,
         8, kAlignRight},
        {about_ids::kVersion, K::Static, "", 106, 19, 76, 8},
        {about_ids::kBuildDate, K::Static, "", 106, 35, 76, 8},
        {about_ids::kEdition, K::Static, "", 106, 51, 76, 8},
        {about_ids::kOpenRecordFolder, K::Button, TANDREL_TEXT("tandrel", "运行记录…"), 7, 69, 60,
         14},
        {kIdOk, K::DefaultButton, TANDREL_TEXT("tandrel", "确定"), 155, 69, 50, 14},
    },
};

// Rows run from top to bottom: search and filter at the top, the device list, the export and
// select-failed buttons at y 158, the selected list from y 175, and the tab control from y 309.
// The tab control is 723 units wide, which is wider than the 716 and 717 unit page templates. Only
// the device list is single-selection. The adapter combo's height of 16 is read as its list
// height, so build gives it its natural height instead.
const DialogTemplate kMain{
    kMainDialog,
    "Tandrel",
    737,
    456,
    {
        {main_ids::kDeviceList, K::ListView, "", 7, 33, 723, 120, kSingleSelection},
        {main_ids::kAdapterCombo, K::ComboBox, "", 437, 12, 228, 16, kDropDownList},
        {main_ids::kSelectedList, K::ListView, "", 7, 175, 723, 120},
        {kNoId, K::Static, TANDREL_TEXT("tandrel", "NIC :"), 415, 14, 16, 8},
        {main_ids::kSearchButton, K::Button, TANDREL_TEXT("tandrel", "搜索"), 679, 10, 51, 16},
        {main_ids::kSelectAll, K::CheckBox, TANDREL_TEXT("tandrel", "全选"), 12, 18, 66, 10},
        {main_ids::kTabControl, K::TabControl, "", 7, 309, 723, 140},
        {main_ids::kSelectedCaption, K::Static, TANDREL_TEXT("tandrel", "已选择："), 7, 165, 150,
         8},
        {main_ids::kStatusLine, K::Static, TANDREL_TEXT("tandrel", "状态："), 89, 17, 200, 12},
        {main_ids::kFilter, K::Edit, "", 295, 12, 112, 14},
        {main_ids::kExport, K::Button, TANDREL_TEXT("tandrel", "导出…"), 679, 158, 51, 15},
        {main_ids::kSelectFailed, K::Button, TANDREL_TEXT("tandrel", "选择失败的设备"), 580, 158,
         94, 15},
    },
};

// The Apply buttons start disabled and are enabled by page code. Skip-used-IP and
// confirm-by-search start ticked. Ids here, such as kUseDhcp 1009, may repeat numbers from the
// main window, for example kExport. This still works because control<T> searches only direct
// children and each page is a widget of its own.
const DialogTemplate kNetConfig{
    kNetConfigPage,
    "",
    717,
    123,
    {
        {kNoId, K::GroupBox, "IP", 7, 3, 440, 112},
        {net_config_ids::kStartIpCaption, K::Static, TANDREL_TEXT("tandrel", "起始IP："), 17, 21,
         45, 8},
        {net_config_ids::kStartIp, K::IpAddress, "", 65, 18, 100, 14},
        {net_config_ids::kMaskCaption, K::Static, TANDREL_TEXT("tandrel", "子网掩码："), 175, 21,
         58, 8},
        {net_config_ids::kMask, K::IpAddress, "", 236, 18, 100, 14},
        {net_config_ids::kGatewayCaption, K::Static, TANDREL_TEXT("tandrel", "网关："), 17, 43, 45,
         8},
        {net_config_ids::kGateway, K::IpAddress, "", 65, 40, 100, 14},
        {net_config_ids::kUseDhcp, K::CheckBox, TANDREL_TEXT("tandrel", "使用DHCP"), 17, 65, 65,
         10},
        {net_config_ids::kSameIp, K::CheckBox, TANDREL_TEXT("tandrel", "设置相同IP"), 90, 65, 70,
         10},
        {net_config_ids::kSkipUsedIp, K::CheckBox, TANDREL_TEXT("tandrel", "跳过被占用IP"), 170, 65,
         80, 10, kChecked},
        {net_config_ids::kPreviewIp, K::Button, TANDREL_TEXT("tandrel", "预览设置"), 17, 88, 60,
         16},
        {net_config_ids::kApplyIp, K::Button, TANDREL_TEXT("tandrel", "应用设置"), 90, 88, 60, 16,
         kDisabled},
        {net_config_ids::kIpError, K::Static, TANDREL_TEXT("tandrel", "IP地址不正确"), 170, 91, 160,
         10, kAlignCenter},
        {net_config_ids::kImportPlan, K::Button, TANDREL_TEXT("tandrel", "导入计划…"), 350, 88, 80,
         16},
        {kNoId, K::GroupBox, TANDREL_TEXT("tandrel", "SN"), 455, 3, 254, 112},
        {net_config_ids::kStartSerialCaption, K::Static, TANDREL_TEXT("tandrel", "起始SN号"), 467,
         21, 82, 8},
        {net_config_ids::kStartSerial, K::Edit, "", 552, 18, 143, 14},
        {net_config_ids::kPreviewSerial, K::Button, TANDREL_TEXT("tandrel", "预览设置"), 467, 88,
         60, 16},
        {net_config_ids::kApplySerial, K::Button, TANDREL_TEXT("tandrel", "应用设置"), 540, 88, 60,
         16, kDisabled},
        // Both applies search again afterwards while this is ticked.
        {net_config_ids::kConfirmBySearch, K::CheckBox,
         TANDREL_TEXT("tandrel", "完成后重新搜索确认"), 467, 65, 230, 10, kChecked},
    },
};

// The jobs combo is drop-down only, and its 120 units are the open list's height. The same numbers
// appear in the parameter page with other meanings (1046 is factory reset here and verify there).
// That is possible only because each page is searched on its own.
const DialogTemplate kRemoteUpdate{
    kRemoteUpdatePage,
    "",
    716,
    123,
    {
        {remote_update_ids::kUpgradeGroup, K::GroupBox, TANDREL_TEXT("tandrel", "设备升级"), 7, 3,
         270, 54},
        {remote_update_ids::kUpgradePathCaption, K::Static,
         TANDREL_TEXT("tandrel", "选择升级文件："), 15, 19, 88, 8},
        {remote_update_ids::kUpgradePath, K::Edit, "", 106, 16, 162, 14},
        {remote_update_ids::kBrowseUpgrade, K::Button, TANDREL_TEXT("tandrel", "浏览"), 160, 35, 50,
         15},
        {remote_update_ids::kUpgrade, K::Button, TANDREL_TEXT("tandrel", "升级"), 218, 35, 50, 15},
        {remote_update_ids::kConfigGroup, K::GroupBox, TANDREL_TEXT("tandrel", "导入参数"), 7, 61,
         270, 54},
        {remote_update_ids::kConfigPathCaption, K::Static,
         TANDREL_TEXT_FOR("tandrel", "选择配置文件：", "configuration image"), 15, 77, 88, 8},
        {remote_update_ids::kConfigPath, K::Edit, "", 106, 74, 162, 14},
        {remote_update_ids::kBrowseConfig, K::Button, TANDREL_TEXT("tandrel", "浏览"), 102, 93, 50,
         15},
        {remote_update_ids::kImportConfig, K::Button, TANDREL_TEXT("tandrel", "导入"), 160, 93, 50,
         15},
        {remote_update_ids::kVerifyConfig, K::Button, TANDREL_TEXT("tandrel", "校验"), 218, 93, 50,
         15},
        {remote_update_ids::kToolsGroup, K::GroupBox, TANDREL_TEXT("tandrel", "常用工具"), 285, 3,
         424, 112},
        {remote_update_ids::kFactoryReset, K::Button, TANDREL_TEXT("tandrel", "恢复出厂设置"), 300,
         24, 110, 18},
        {remote_update_ids::kIpReset, K::Button, TANDREL_TEXT("tandrel", "IP复位"), 425, 24, 110,
         18},
        {remote_update_ids::kFactoryIpReset, K::Button, TANDREL_TEXT("tandrel", "恢复出厂+IP复位"),
         550, 24, 110, 18},
        {remote_update_ids::kSyncTime, K::Button, TANDREL_TEXT("tandrel", "同步电脑时间到设备"),
         300, 56, 110, 18},
        {remote_update_ids::kReboot, K::Button, TANDREL_TEXT("tandrel", "重启设备"), 425, 56, 110,
         18},
        {remote_update_ids::kJobsCaption, K::Static, TANDREL_TEXT("tandrel", "同时处理："), 300, 92,
         70, 8},
        {remote_update_ids::kJobs, K::ComboBox, "", 372, 89, 40, 120, kDropDownList},
        // The five commands above search again afterwards while this is ticked.
        {remote_update_ids::kConfirmBySearch, K::CheckBox,
         TANDREL_TEXT("tandrel", "完成后重新搜索确认"), 425, 91, 270, 10, kChecked},
    },
};

// The parameter name can only be picked, while the value combo has no kDropDownList, so a value
// can be typed as well as picked. The path caption reuses the remote-update page's source text
// under a different note, so the two can be translated differently.
const DialogTemplate kParamSetting{
    kParamSettingPage,
    "",
    716,
    123,
    {
        {param_setting_ids::kParamGroup, K::GroupBox, TANDREL_TEXT("tandrel", "参数设置"), 7, 3,
         340, 112},
        {param_setting_ids::kNameCaption, K::Static, TANDREL_TEXT("tandrel", "参数名称："), 20, 24,
         70, 8},
        {param_setting_ids::kParamName, K::ComboBox, "", 92, 21, 150, 120, kDropDownList},
        {param_setting_ids::kValueCaption, K::Static, TANDREL_TEXT("tandrel", "设置值："), 20, 48,
         70, 8},
        {param_setting_ids::kParamValue, K::ComboBox, "", 92, 45, 150, 120},
        {param_setting_ids::kSet, K::Button, TANDREL_TEXT("tandrel", "设置"), 254, 20, 55, 16},
        {param_setting_ids::kQuery, K::Button, TANDREL_TEXT("tandrel", "查询"), 254, 44, 55, 16},
        {param_setting_ids::kJobsCaption, K::Static, TANDREL_TEXT("tandrel", "同时处理："), 20, 72,
         70, 8},
        {param_setting_ids::kJobs, K::ComboBox, "", 92, 69, 40, 120, kDropDownList},
        {param_setting_ids::kDefaultsGroup, K::GroupBox, TANDREL_TEXT("tandrel", "默认参数导入"),
         355, 3, 354, 112},
        {param_setting_ids::kPathCaption, K::Static,
         TANDREL_TEXT_FOR("tandrel", "选择配置文件：", "default parameter file"), 367, 24, 98, 8},
        {param_setting_ids::kPath, K::Edit, "", 468, 21, 229, 14},
        {param_setting_ids::kBrowse, K::Button, TANDREL_TEXT("tandrel", "浏览"), 468, 45, 55, 16},
        {param_setting_ids::kImport, K::Button, TANDREL_TEXT("tandrel", "导入"), 533, 45, 55, 16},
        {param_setting_ids::kVerify, K::Button, TANDREL_TEXT("tandrel", "检验"), 598, 45, 55, 16},
    },
};

// OK and Cancel serve as the yes and no answers here. kQuestion starts empty and centred, and code
// fills it. kOldIp and kNewIp are labels in this dialog, but the same numbers name captions in the
// set-IP dialog.
const DialogTemplate kIpConflict{
    kIpConflictDialog,
    TANDREL_TEXT("tandrel", "IP冲突"),
    261,
    116,
    {
        {ip_conflict_ids::kOldIp, K::Static, TANDREL_TEXT("tandrel", "原IP地址："), 20, 14, 220,
         10},
        {ip_conflict_ids::kNewIp, K::Static, TANDREL_TEXT("tandrel", "新IP地址："), 20, 30, 220,
         10},
        {ip_conflict_ids::kQuestion, K::Static, "", 10, 50, 241, 10, kAlignCenter},
        {ip_conflict_ids::kRemember, K::CheckBox, TANDREL_TEXT("tandrel", "记住我的选择"), 20, 72,
         100, 10},
        {kIdOk, K::DefaultButton, TANDREL_TEXT("tandrel", "是"), 141, 92, 54, 16},
        {kIdCancel, K::Button, TANDREL_TEXT("tandrel", "否"), 200, 92, 54, 16},
    },
};

// The old address is a disabled IP field, so it shows the current value without taking input. The
// right-aligned captions end at unit 95, and the fields start at 100. The error line is centred
// across almost the whole width, from 20 to 287 of 307.
const DialogTemplate kSetIp{
    kSetIpDialog,
    TANDREL_TEXT("tandrel", "设置IP"),
    307,
    172,
    {
        {set_ip_ids::kOldIpCaption, K::Static, TANDREL_TEXT("tandrel", "原IP地址："), 40, 20, 55, 8,
         kAlignRight},
        {set_ip_ids::kOldIp, K::IpAddress, "", 100, 17, 120, 14, kDisabled},
        {set_ip_ids::kNewIpCaption, K::Static, TANDREL_TEXT("tandrel", "新IP地址："), 40, 42, 55, 8,
         kAlignRight},
        {set_ip_ids::kNewIp, K::IpAddress, "", 100, 39, 120, 14},
        {set_ip_ids::kMaskCaption, K::Static, TANDREL_TEXT("tandrel", "子网掩码："), 40, 64, 55, 8,
         kAlignRight},
        {set_ip_ids::kMask, K::IpAddress, "", 100, 61, 120, 14},
        {set_ip_ids::kGatewayCaption, K::Static, TANDREL_TEXT("tandrel", "网关："), 40, 86, 55, 8,
         kAlignRight},
        {set_ip_ids::kGateway, K::IpAddress, "", 100, 83, 120, 14},
        {set_ip_ids::kUseDhcp, K::CheckBox, TANDREL_TEXT("tandrel", "使用DHCP"), 100, 105, 80, 10},
        {set_ip_ids::kError, K::Static, TANDREL_TEXT("tandrel", "IP地址不正确"), 20, 123, 267, 10,
         kAlignCenter},
        {kIdOk, K::DefaultButton, TANDREL_TEXT("tandrel", "确定"), 180, 146, 55, 16},
        {kIdCancel, K::Button, TANDREL_TEXT("tandrel", "取消"), 242, 146, 55, 16},
    },
};

// The old serial is a read-only edit rather than a disabled one, so its text can still be selected
// and copied.
const DialogTemplate kSetSerial{
    kSetSerialDialog,
    TANDREL_TEXT("tandrel", "设置SN"),
    311,
    124,
    {
        {set_serial_ids::kOldSerialCaption, K::Static, TANDREL_TEXT("tandrel", "原SN号："), 25, 25,
         50, 8, kAlignRight},
        {set_serial_ids::kOldSerial, K::Edit, "", 80, 22, 205, 14, kReadOnly},
        {set_serial_ids::kNewSerialCaption, K::Static, TANDREL_TEXT("tandrel", "新SN号："), 25, 52,
         50, 8, kAlignRight},
        {set_serial_ids::kNewSerial, K::Edit, "", 80, 49, 205, 14},
        {kIdOk, K::DefaultButton, TANDREL_TEXT("tandrel", "确定"), 170, 96, 55, 16},
        {kIdCancel, K::Button, TANDREL_TEXT("tandrel", "取消"), 235, 96, 55, 16},
    },
};

// Command ids come from menu_ids (32771 to 32779), a range apart from the control ids. The reboot
// entry's note makes it a separate translation entry from the same text on the page's button.
const std::vector<MenuItemTemplate> kDeviceMenuItems{
    {menu_ids::kSetIp, TANDREL_TEXT("tandrel", "修改IP地址")},
    {menu_ids::kSetMac, TANDREL_TEXT("tandrel", "修改MAC地址")},
    {menu_ids::kFactoryReset, TANDREL_TEXT("tandrel", "恢复出厂设置")},
    {menu_ids::kIpReset, TANDREL_TEXT("tandrel", "重置IP地址")},
    {menu_ids::kFactoryIpReset, TANDREL_TEXT("tandrel", "恢复出厂+重置IP")},
    {menu_ids::kSyncTime, TANDREL_TEXT("tandrel", "同步电脑时间到设备")},
    // The menu serves the one device under the selection mark; the page's button serves all.
    {menu_ids::kReboot, TANDREL_TEXT_FOR("tandrel", "重启设备", "one device")},
    {menu_ids::kSetSerial, TANDREL_TEXT("tandrel", "修改SN号")},
    {menu_ids::kUpgrade, TANDREL_TEXT("tandrel", "升级设备")},
};

}  // namespace

// Searches the eight templates one by one and returns the first whose id matches. Example: 131
// returns kNetConfig. The reference points at static data and stays valid for the rest of the
// program.
const DialogTemplate& dialogTemplate(int id) {
    for (const DialogTemplate* t : {&kAbout, &kMain, &kNetConfig, &kRemoteUpdate, &kParamSetting,
                                    &kIpConflict, &kSetIp, &kSetSerial})
        if (t->id == id) return *t;
    // The id is printed to stderr before the abort, so the failing number can be seen. An unknown
    // id therefore never returns.
    std::fprintf(stderr, "no dialog template %d\n", id);
    std::abort();
}

// Returns the same static vector on every call. The nine items stay valid for the life of the
// program.
const std::vector<MenuItemTemplate>& deviceMenuItems() {
    return kDeviceMenuItems;
}

}  // namespace tandrel::res
