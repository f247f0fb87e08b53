#pragma once

#include <vector>

#include "core/translatable.h"

// Window layouts as data: every dialog is a list of controls with their ids, kinds, texts and
// rectangles in dialog units. DialogBuilder turns a template into widgets.
namespace tandrel::res {

enum class ControlKind {
    Static,
    GroupBox,
    Button,
    DefaultButton,
    CheckBox,
    Edit,
    ComboBox,
    ListView,
    TabControl,
    IpAddress,
    Icon,
};

// Style bits of a control; only those the widgets need to honour.
enum Style : unsigned {
    kNoStyle = 0,
    kAlignRight = 1u << 0,
    kAlignCenter = 1u << 1,
    kDisabled = 1u << 2,
    kReadOnly = 1u << 3,
    kDropDownList = 1u << 4,  // combo without typing
    kSingleSelection = 1u << 5,
    kChecked = 1u << 6,
};

inline constexpr int kNoId = -1;  // a control the code never addresses (labels, frames)

struct ControlTemplate {
    int id;
    ControlKind kind;
    SourceText text;  // UTF-8
    int x, y, width, height;
    unsigned style = kNoStyle;
};

struct DialogTemplate {
    int id;
    const char* caption;
    int width, height;  // dialog units
    std::vector<ControlTemplate> controls;
};

// Template ids.
inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kNetConfigPage = 131;
inline constexpr int kRemoteUpdatePage = 132;
inline constexpr int kIpConflictDialog = 140;
inline constexpr int kSetIpDialog = 143;
inline constexpr int kSetSerialDialog = 147;
inline constexpr int kParamSettingPage = 149;

// The template with that id; an unknown id is a programming error and aborts.
const DialogTemplate& dialogTemplate(int id);

// The device context menu, one pop-up of nine items.
struct MenuItemTemplate {
    int command;
    SourceText text;
};
const std::vector<MenuItemTemplate>& deviceMenuItems();

}  // namespace tandrel::res
