/*
 * Maps the predefined style, extended-style, dialog-style, control-style and dialog-button id
 * names that resource scripts may use without a #define to their numeric values. The table is
 * built once, on the first call, from the platform UI headers' constants. A script's flag names
 * therefore compile to the same bits the controls test at run time. Lookup is by exact,
 * case-sensitive name, and a name not in the table is left to the caller to treat as unknown.
 */
#include "StyleNames.h"

#include <map>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/Trackbar.h"

namespace zavro::rc {

// The parameter is a string_view, so a token can be looked up straight from the script text
// without building a std::string. The std::less<> comparator in the map is what lets find accept
// it as a heterogeneous key.
std::optional<std::uint32_t> styleName(std::string_view name) {
    using namespace ui;
    // This is a function-local static, so C++ builds it once, on the first call, even with
    // concurrent callers. Should a name appear twice in this list, std::map would keep the first
    // entry and silently drop the later one. IDC_STATIC is stored as the all-ones 32-bit value
    // 0xFFFFFFFF, which a dialog item reads back as id -1.
    static const std::map<std::string, std::uint32_t, std::less<>> kNames = {
        {"WS_OVERLAPPED", style::Overlapped},
        {"WS_POPUP", style::Popup},
        {"WS_CHILD", style::Child},
        {"WS_VISIBLE", style::Visible},
        {"WS_DISABLED", style::Disabled},
        {"WS_CLIPSIBLINGS", style::ClipSiblings},
        {"WS_CLIPCHILDREN", style::ClipChildren},
        {"WS_CAPTION", style::Caption},
        {"WS_BORDER", style::Border},
        {"WS_DLGFRAME", style::DialogFrame},
        {"WS_VSCROLL", style::VScroll},
        {"WS_HSCROLL", style::HScroll},
        {"WS_SYSMENU", style::SysMenu},
        {"WS_GROUP", style::Group},
        {"WS_TABSTOP", style::TabStop},
        {"WS_EX_DLGMODALFRAME", exstyle::DialogModalFrame},
        {"WS_EX_TOPMOST", exstyle::Topmost},
        {"WS_EX_CLIENTEDGE", exstyle::ClientEdge},
        {"WS_EX_CONTROLPARENT", exstyle::ControlParent},
        {"WS_EX_NOACTIVATE", exstyle::NoActivate},
        {"WS_EX_CAPTIONOKBTN", kCaptionOkButton},
        {"DS_SETFONT", ds::SetFont},
        {"DS_MODALFRAME", ds::ModalFrame},
        {"DS_SETFOREGROUND", ds::SetForeground},
        {"DS_CENTER", ds::Center},
        {"BS_PUSHBUTTON", button::style::PushButton},
        {"BS_DEFPUSHBUTTON", button::style::DefPushButton},
        {"BS_CHECKBOX", button::style::CheckBox},
        {"BS_AUTOCHECKBOX", button::style::AutoCheckBox},
        {"BS_MULTILINE", button::style::MultiLine},
        {"BS_RADIOBUTTON", button::style::RadioButton},
        {"BS_3STATE", button::style::ThreeState},
        {"BS_AUTO3STATE", button::style::AutoThreeState},
        {"BS_GROUPBOX", button::style::GroupBox},
        {"BS_AUTORADIOBUTTON", button::style::AutoRadioButton},
        {"BS_OWNERDRAW", button::style::OwnerDraw},
        {"BS_LEFTTEXT", button::style::LeftText},
        {"BS_BITMAP", button::style::Bitmap},
        {"BS_NOTIFY", button::style::Notify},
        {"ES_LEFT", edit::style::Left},
        {"ES_CENTER", edit::style::Center},
        {"ES_RIGHT", edit::style::Right},
        {"ES_MULTILINE", edit::style::MultiLine},
        {"ES_UPPERCASE", edit::style::UpperCase},
        {"ES_LOWERCASE", edit::style::LowerCase},
        {"ES_PASSWORD", edit::style::Password},
        {"ES_AUTOVSCROLL", edit::style::AutoVScroll},
        {"ES_AUTOHSCROLL", edit::style::AutoHScroll},
        {"ES_NOHIDESEL", edit::style::NoHideSel},
        {"ES_READONLY", edit::style::ReadOnly},
        {"ES_WANTRETURN", edit::style::WantReturn},
        {"ES_NUMBER", edit::style::Number},
        {"SS_LEFT", staticctl::style::Left},
        {"SS_CENTER", staticctl::style::Center},
        {"SS_RIGHT", staticctl::style::Right},
        {"SS_ICON", staticctl::style::Icon},
        {"SS_BLACKRECT", staticctl::style::BlackRect},
        {"SS_GRAYRECT", staticctl::style::GrayRect},
        {"SS_WHITERECT", staticctl::style::WhiteRect},
        {"SS_BLACKFRAME", staticctl::style::BlackFrame},
        {"SS_GRAYFRAME", staticctl::style::GrayFrame},
        {"SS_WHITEFRAME", staticctl::style::WhiteFrame},
        {"SS_SIMPLE", staticctl::style::Simple},
        {"SS_LEFTNOWORDWRAP", staticctl::style::LeftNoWordWrap},
        {"SS_OWNERDRAW", staticctl::style::OwnerDraw},
        {"SS_BITMAP", staticctl::style::Bitmap},
        {"SS_NOPREFIX", staticctl::style::NoPrefix},
        {"SS_NOTIFY", staticctl::style::Notify},
        {"SS_CENTERIMAGE", staticctl::style::CenterImage},
        {"LBS_NOTIFY", listbox::style::Notify},
        {"LBS_SORT", listbox::style::Sort},
        {"LBS_MULTIPLESEL", listbox::style::MultipleSel},
        {"LBS_OWNERDRAWFIXED", listbox::style::OwnerDrawFixed},
        {"LBS_HASSTRINGS", listbox::style::HasStrings},
        {"LBS_NOINTEGRALHEIGHT", listbox::style::NoIntegralHeight},
        {"LBS_EXTENDEDSEL", listbox::style::ExtendedSel},
        {"CBS_SIMPLE", combobox::style::Simple},
        {"CBS_DROPDOWN", combobox::style::DropDown},
        {"CBS_DROPDOWNLIST", combobox::style::DropDownList},
        {"CBS_AUTOHSCROLL", combobox::style::AutoHScroll},
        {"CBS_SORT", combobox::style::Sort},
        {"SBS_HORZ", scrollbar::style::Horizontal},
        {"SBS_VERT", scrollbar::style::Vertical},
        {"TBS_HORZ", trackbar::style::Horizontal},
        {"TBS_VERT", trackbar::style::Vertical},
        {"IDOK", id::Ok},
        {"IDCANCEL", id::Cancel},
        {"IDABORT", id::Abort},
        {"IDRETRY", id::Retry},
        {"IDIGNORE", id::Ignore},
        {"IDYES", id::Yes},
        {"IDNO", id::No},
        {"IDC_STATIC", static_cast<std::uint32_t>(-1)},
    };
    // Only an exact match counts; a prefix or a differently cased name is not found.
    const auto it = kNames.find(name);
    // A missing name gives nullopt rather than a number, so a caller can tell an unknown name from
    // a known name whose value is zero.
    return it == kNames.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace zavro::rc
