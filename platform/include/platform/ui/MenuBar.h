#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Types.h"

// The menu bar along the bottom of the screen: a command bar (Toolbar.h) with a button per item
// of its menu (a sub-menu drops upwards, a plain item sends its command) and toolbar buttons
// beside them (plain, check and drop-down buttons). Commands go to the owner as msg::Command; a
// drop-down button sends msg::Notify with tbn::DropDown. The bar takes the toolbar messages
// (tb::), moves with the screen when it turns and goes with its owner.
namespace zavro::ui {

inline constexpr WStringView kMenuBarClass = u"MenuBar";

// The menu bar's own messages.
namespace menubar {
inline constexpr std::uint32_t GetMenu = msg::User + 401;  // answers the MenuHandle
}  // namespace menubar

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
