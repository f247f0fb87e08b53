#include "gui/templates/dialog_templates.h"

#include <cstdio>
#include <cstdlib>

namespace tandrel::res {
namespace {

using K = ControlKind;

const DialogTemplate kAbout{
    kAboutDialog,
    "关于 Tandrel",
    212,
    90,
    {
        {kNoId, K::Icon, "", 14, 14, 21, 20},
        {1132, K::Static, "版本号：", 47, 19, 55, 8, kAlignRight},
        {1133, K::Static, "程序编译时间：", 47, 35, 55, 8, kAlignRight},
        {1008, K::Static, "版本类型：", 47, 51, 55, 8, kAlignRight},
        {1134, K::Static, "", 106, 19, 76, 8},
        {1135, K::Static, "", 106, 35, 76, 8},
        {1136, K::Static, "", 106, 51, 76, 8},
        {1, K::DefaultButton, "确定", 155, 69, 50, 14},
    },
};

const DialogTemplate kMain{
    kMainDialog,
    "Tandrel",
    737,
    456,
    {
        {1000, K::ListView, "", 7, 33, 723, 120, kSingleSelection},
        {1001, K::ComboBox, "", 437, 12, 228, 16, kDropDownList},
        {1002, K::ListView, "", 7, 175, 723, 120},
        {kNoId, K::Static, "NIC :", 415, 14, 16, 8},
        {1003, K::Button, "搜索", 679, 10, 51, 16},
        {1004, K::CheckBox, "全选", 12, 18, 66, 10},
        {1005, K::TabControl, "", 7, 309, 723, 140},
        {1007, K::Static, "已选择：", 7, 165, 71, 8},
        {1006, K::Static, "状态：", 89, 17, 180, 12},
    },
};

const DialogTemplate kNetConfig{
    kNetConfigPage,
    "",
    717,
    123,
    {
        {kNoId, K::GroupBox, "IP", 7, 3, 440, 112},
        {1020, K::Static, "起始IP：", 17, 21, 45, 8},
        {1012, K::IpAddress, "", 65, 18, 100, 14},
        {1021, K::Static, "子网掩码：", 180, 21, 45, 8},
        {1013, K::IpAddress, "", 228, 18, 100, 14},
        {1022, K::Static, "网关：", 17, 43, 45, 8},
        {1014, K::IpAddress, "", 65, 40, 100, 14},
        {1009, K::CheckBox, "使用DHCP", 17, 65, 65, 10},
        {1010, K::CheckBox, "设置相同IP", 90, 65, 70, 10},
        {1034, K::CheckBox, "跳过被占用IP", 170, 65, 80, 10, kChecked},
        {1016, K::Button, "预览设置", 17, 88, 60, 16},
        {1015, K::Button, "应用设置", 90, 88, 60, 16, kDisabled},
        {1032, K::Static, "IP地址不正确", 170, 91, 160, 10, kAlignCenter},
        {kNoId, K::GroupBox, "SN", 455, 3, 254, 112},
        {1117, K::Static, "起始SN号", 467, 21, 40, 8},
        {1058, K::Edit, "", 510, 18, 185, 14},
        {1137, K::Button, "预览设置", 467, 88, 60, 16},
        {1138, K::Button, "应用设置", 540, 88, 60, 16, kDisabled},
    },
};

const DialogTemplate kRemoteUpdate{
    kRemoteUpdatePage,
    "",
    716,
    123,
    {
        {1051, K::GroupBox, "设备升级", 7, 3, 270, 54},
        {1054, K::Static, "选择升级文件：", 15, 19, 62, 8},
        {1038, K::Edit, "", 80, 16, 188, 14},
        {1042, K::Button, "浏览", 160, 35, 50, 15},
        {1043, K::Button, "升级", 218, 35, 50, 15},
        {1052, K::GroupBox, "导入参数", 7, 61, 270, 54},
        {1055, K::Static, "选择配置文件：", 15, 77, 62, 8},
        {1040, K::Edit, "", 80, 74, 188, 14},
        {1044, K::Button, "浏览", 102, 93, 50, 15},
        {1045, K::Button, "导入", 160, 93, 50, 15},
        {1056, K::Button, "校验", 218, 93, 50, 15},
        {1053, K::GroupBox, "常用工具", 285, 3, 424, 112},
        {1046, K::Button, "恢复出厂设置", 300, 24, 110, 18},
        {1047, K::Button, "IP复位", 425, 24, 110, 18},
        {1050, K::Button, "恢复出厂+IP复位", 550, 24, 110, 18},
        {1048, K::Button, "同步电脑时间到设备", 300, 56, 110, 18},
        {1049, K::Button, "重启设备", 425, 56, 110, 18},
        {1150, K::Static, "同时处理：", 300, 92, 48, 8},
        {1151, K::ComboBox, "", 350, 89, 40, 120, kDropDownList},
    },
};

const DialogTemplate kParamSetting{
    kParamSettingPage,
    "",
    716,
    123,
    {
        {1053, K::GroupBox, "参数设置", 7, 3, 340, 112},
        {1141, K::Static, "参数名称：", 20, 24, 48, 8},
        {1139, K::ComboBox, "", 70, 21, 150, 120, kDropDownList},
        {1142, K::Static, "设置值：", 20, 48, 48, 8},
        {1140, K::ComboBox, "", 70, 45, 150, 120},
        {1143, K::Button, "设置", 235, 20, 55, 16},
        {1144, K::Button, "查询", 235, 44, 55, 16},
        {1150, K::Static, "同时处理：", 20, 72, 48, 8},
        {1151, K::ComboBox, "", 70, 69, 40, 120, kDropDownList},
        {1052, K::GroupBox, "默认参数导入", 355, 3, 354, 112},
        {1055, K::Static, "选择配置文件：", 367, 24, 62, 8},
        {1040, K::Edit, "", 432, 21, 265, 14},
        {1044, K::Button, "浏览", 432, 45, 55, 16},
        {1045, K::Button, "导入", 497, 45, 55, 16},
        {1046, K::Button, "检验", 562, 45, 55, 16},
    },
};

const DialogTemplate kIpConflict{
    kIpConflictDialog,
    "IP冲突",
    261,
    116,
    {
        {1122, K::Static, "原IP地址：", 20, 14, 220, 10},
        {1120, K::Static, "新IP地址：", 20, 30, 220, 10},
        {1119, K::Static, "", 10, 50, 241, 10, kAlignCenter},
        {1121, K::CheckBox, "记住我的选择", 20, 72, 100, 10},
        {1, K::DefaultButton, "是", 141, 92, 54, 16},
        {2, K::Button, "否", 200, 92, 54, 16},
    },
};

const DialogTemplate kSetIp{
    kSetIpDialog,
    "设置IP",
    307,
    172,
    {
        {1122, K::Static, "原IP地址：", 40, 20, 55, 8, kAlignRight},
        {1011, K::IpAddress, "", 100, 17, 120, 14, kDisabled},
        {1120, K::Static, "新IP地址：", 40, 42, 55, 8, kAlignRight},
        {1123, K::IpAddress, "", 100, 39, 120, 14},
        {1021, K::Static, "子网掩码：", 40, 64, 55, 8, kAlignRight},
        {1013, K::IpAddress, "", 100, 61, 120, 14},
        {1022, K::Static, "网关：", 40, 86, 55, 8, kAlignRight},
        {1014, K::IpAddress, "", 100, 83, 120, 14},
        {1009, K::CheckBox, "使用DHCP", 100, 105, 80, 10},
        {1124, K::Static, "IP地址不正确", 20, 123, 267, 10, kAlignCenter},
        {1, K::DefaultButton, "确定", 180, 146, 55, 16},
        {2, K::Button, "取消", 242, 146, 55, 16},
    },
};

const DialogTemplate kSetSerial{
    kSetSerialDialog,
    "设置SN",
    311,
    124,
    {
        {1128, K::Static, "原SN号：", 25, 25, 50, 8, kAlignRight},
        {1126, K::Edit, "", 80, 22, 205, 14, kReadOnly},
        {1129, K::Static, "新SN号：", 25, 52, 50, 8, kAlignRight},
        {1127, K::Edit, "", 80, 49, 205, 14},
        {1, K::DefaultButton, "确定", 170, 96, 55, 16},
        {2, K::Button, "取消", 235, 96, 55, 16},
    },
};

const std::vector<MenuItemTemplate> kDeviceMenuItems{
    {32771, "修改IP地址"}, {32772, "修改MAC地址"},     {32773, "恢复出厂设置"},
    {32774, "重置IP地址"}, {32775, "恢复出厂+重置IP"}, {32776, "同步电脑时间到设备"},
    {32777, "重启设备"},   {32778, "修改SN号"},        {32779, "升级设备"},
};

}  // namespace

const DialogTemplate& dialogTemplate(int id) {
    for (const DialogTemplate* t : {&kAbout, &kMain, &kNetConfig, &kRemoteUpdate, &kParamSetting,
                                    &kIpConflict, &kSetIp, &kSetSerial})
        if (t->id == id) return *t;
    std::fprintf(stderr, "no dialog template %d\n", id);
    std::abort();
}

const std::vector<MenuItemTemplate>& deviceMenuItems() {
    return kDeviceMenuItems;
}

}  // namespace tandrel::res
