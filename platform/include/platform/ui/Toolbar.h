#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The toolbar class: a row of buttons with images from an image list (or bitmaps added as
// strips), plain, check and drop-down buttons, separators, and enabled, checked, pressed and
// hidden states. A tap sends msg::Command with the button's command to the parent; a drop-down
// button first sends msg::Notify with tbn::DropDown and a ToolbarNotify.
//
// The command bar is a toolbar that also holds a menu: each item of the menu's top row becomes a
// button that drops its pop-up (or sends its command). The menu bar along the bottom of the
// screen (MenuBar.h) is a command bar.
namespace zavro::ui {

inline constexpr WStringView kToolbarClass = u"ToolbarWindow32";

// Button styles (ToolbarButton::style).
namespace tbstyle {
inline constexpr std::uint8_t Button = 0x00;
inline constexpr std::uint8_t Separator = 0x01;
inline constexpr std::uint8_t Check = 0x02;
inline constexpr std::uint8_t Group = 0x04;
inline constexpr std::uint8_t CheckGroup = Check | Group;  // one checked button per group
inline constexpr std::uint8_t DropDown = 0x08;
}  // namespace tbstyle

// Button states (ToolbarButton::state).
namespace tbstate {
inline constexpr std::uint8_t Checked = 0x01;
inline constexpr std::uint8_t Pressed = 0x02;
inline constexpr std::uint8_t Enabled = 0x04;
inline constexpr std::uint8_t Hidden = 0x08;
inline constexpr std::uint8_t Indeterminate = 0x10;
}  // namespace tbstate

// Window styles of the toolbar (where it places itself in its parent).
namespace ccs {
inline constexpr std::uint32_t Top = 0x0001;
inline constexpr std::uint32_t Bottom = 0x0003;
inline constexpr std::uint32_t NoResize = 0x0004;
inline constexpr std::uint32_t NoParentAlign = 0x0008;
}  // namespace ccs

// Toolbar messages; a button is named by its command unless said otherwise.
namespace tb {
inline constexpr std::uint32_t EnableButton = msg::User + 1;  // wParam command, lParam enable
inline constexpr std::uint32_t CheckButton = msg::User + 2;   // wParam command, lParam check
inline constexpr std::uint32_t PressButton = msg::User + 3;
inline constexpr std::uint32_t HideButton = msg::User + 4;
inline constexpr std::uint32_t IsButtonEnabled = msg::User + 9;
inline constexpr std::uint32_t IsButtonChecked = msg::User + 10;
inline constexpr std::uint32_t IsButtonPressed = msg::User + 11;
inline constexpr std::uint32_t IsButtonHidden = msg::User + 12;
inline constexpr std::uint32_t SetState = msg::User + 17;  // wParam command, lParam tbstate::
inline constexpr std::uint32_t GetState = msg::User + 18;  // -1 when there is no such button
// wParam the number of images, lParam AddBitmap*; answers the index of the first image or -1.
inline constexpr std::uint32_t AddBitmap = msg::User + 19;
inline constexpr std::uint32_t DeleteButton = msg::User + 22;  // wParam index
inline constexpr std::uint32_t GetButton = msg::User + 23;  // wParam index, lParam ToolbarButton*
inline constexpr std::uint32_t ButtonCount = msg::User + 24;
inline constexpr std::uint32_t CommandToIndex = msg::User + 25;  // -1 when there is none
inline constexpr std::uint32_t GetItemRect = msg::User + 29;     // wParam index, lParam Rect*
inline constexpr std::uint32_t SetBitmapSize = msg::User + 32;   // lParam width, height
inline constexpr std::uint32_t AutoSize = msg::User + 33;
inline constexpr std::uint32_t SetImageList = msg::User + 48;  // lParam ImageListHandle
inline constexpr std::uint32_t GetImageList = msg::User + 49;
inline constexpr std::uint32_t InsertButton =
    msg::User + 67;                                          // wParam index, lParam ToolbarButton*
inline constexpr std::uint32_t AddButtons = msg::User + 68;  // wParam count, lParam ToolbarButton*
inline constexpr std::uint32_t HitTest = msg::User + 69;  // lParam Point*; index, or -1 - nearest
}  // namespace tb

namespace tbn {
inline constexpr std::uint32_t DropDown = static_cast<std::uint32_t>(-710);
// A button is held: the parent may write its tip (a ToolbarTipNotify); without one the
// button's text is the tip.
inline constexpr std::uint32_t GetInfoTip = static_cast<std::uint32_t>(-720);
}  // namespace tbn

struct ToolbarButton {
    int image = -1;  // index in the image list; -1 none
    int command = 0;
    std::uint8_t state = tbstate::Enabled;
    std::uint8_t style = tbstyle::Button;
    std::uintptr_t data = 0;
    const char16_t* text = nullptr;  // shown beside (or instead of) the image
};

// Images for tb::AddBitmap: a strip of the module's resources, or a bitmap. Light grey
// (kLightGray) is transparent in strips without alpha.
struct AddBitmap {
    const res::ResourceModule* module = nullptr;
    std::uint32_t id = 0;
    BitmapHandle bitmap = kNoBitmap;
};

struct ToolbarTipNotify {
    NotifyHeader header;
    char16_t* text = nullptr;
    int textMax = 0;
    int item = 0;  // the command of the button
};

struct ToolbarNotify {
    NotifyHeader header;
    int item = 0;  // the command of the button
    Rect button;   // in screen coordinates
};

// The command bar: a toolbar across the top of the parent (or the bottom with ccs::Bottom).
WindowHandle createCommandBar(WindowHandle parent, int id, std::uint32_t style = 0) noexcept;
// Puts the menu's top row in front of the button at `index` (the bar then owns the menu).
bool commandBarInsertMenu(WindowHandle bar, MenuHandle menu, int index) noexcept;
[[nodiscard]] MenuHandle commandBarMenu(WindowHandle bar) noexcept;
[[nodiscard]] int commandBarHeight(WindowHandle bar) noexcept;

}  // namespace zavro::ui
