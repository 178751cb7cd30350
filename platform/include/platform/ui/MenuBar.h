#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The menu bar along the bottom of the screen: a button per item of its menu (a sub-menu drops
// upwards, a plain item sends its command) and toolbar buttons beside them (plain, check and
// drop-down buttons). Commands go to the owner as msg::Command; a drop-down button sends
// msg::Notify with tbn::DropDown. The bar moves with the screen when it turns and goes with its
// owner.
namespace zavro::ui {

inline constexpr WStringView kMenuBarClass = u"MenuBar";

namespace tbstyle {
inline constexpr std::uint32_t Button = 0x00;
inline constexpr std::uint32_t Check = 0x02;
inline constexpr std::uint32_t DropDown = 0x08;
}  // namespace tbstyle

namespace tb {
inline constexpr std::uint32_t EnableButton = msg::User + 1;  // wParam command, lParam enable
inline constexpr std::uint32_t CheckButton = msg::User + 2;   // wParam command, lParam check
inline constexpr std::uint32_t IsButtonChecked = msg::User + 10;
inline constexpr std::uint32_t IsButtonEnabled = msg::User + 9;
}  // namespace tb

namespace tbn {
inline constexpr std::uint32_t DropDown = static_cast<std::uint32_t>(-710);
}  // namespace tbn

// The menu bar's own messages.
namespace menubar {
inline constexpr std::uint32_t GetMenu = msg::User + 401;  // answers the MenuHandle
}  // namespace menubar

struct ToolbarNotify {
    NotifyHeader header;
    int item = 0;  // the command of the button
    Rect button;   // in screen coordinates
};

struct MenuBarButton {
    int command = 0;
    std::uint32_t style = tbstyle::Button;
    WString text;  // shown when there is no image
    Bitmap image;
    bool checked = false;
    bool enabled = true;
};

struct MenuBarInfo {
    WindowHandle owner = kNoWindow;
    MenuHandle menu = kNoMenu;  // the bar owns it
    std::vector<MenuBarButton> buttons;
};

WindowHandle createMenuBar(const MenuBarInfo& info) noexcept;

}  // namespace zavro::ui
