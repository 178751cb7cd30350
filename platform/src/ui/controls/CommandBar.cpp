/*
 * Turns a toolbar-class window into a menu bar. Each top-level entry of a menu becomes a toolbar
 * item tagged with its menu position. Activating an item either posts the entry's command to the
 * notify target or drops the entry's submenu as a pop-up beside the item. The bar's ToolbarState
 * holds the menu handle, the items and the pressed index that these functions share. Items carry
 * menu positions only after commandBarInsertMenu has run.
 */
#include "../MenuData.h"
#include "ControlSupport.h"
#include "ToolbarState.h"
#include "platform/ui/Screen.h"

namespace zavro::ui {

namespace detail {

// index must be a valid position in s.items. An entry with no submenu acts as a plain button: its
// command is posted rather than sent, so the owner handles it after this returns.
void activateMenuButton(WindowHandle w, ToolbarState& s, int index) {
    const ToolbarItem& item = s.items[static_cast<std::size_t>(index)];
    const WindowHandle owner = notifyTarget(w);
    const MenuHandle popup = subMenu(s.menu, item.menuPosition);
    if (popup == kNoMenu) {
        postMessage(owner, msg::Command, makeWParam(static_cast<unsigned>(item.button.command), 0),
                    static_cast<LParam>(w));
        return;
    }
    // The item is drawn pressed while trackPopupMenu runs its loop. updateWindow paints that state
    // before the loop starts, and the reset afterwards repaints it released.
    s.pressed = index;
    invalidateRect(w, nullptr, false);
    updateWindow(w);
    // A bar in the lower half of the screen drops its menus upwards.
    const Rect bar = windowRect(w);
    // For example, on a screen 768 pixels high, a bar whose top is at 700 (more than 384) anchors
    // the menu at the item's top edge with BottomAlign.
    const bool upwards = bar.top > screenSize().cy / 2;
    const Point at =
        clientToScreen(w, {item.rect.left, upwards ? item.rect.top : item.rect.bottom});
    trackPopupMenu(popup, tpm::LeftAlign | (upwards ? tpm::BottomAlign : tpm::TopAlign), at, owner);
    s.pressed = -1;
    invalidateRect(w, nullptr, false);
}

}  // namespace detail

WindowHandle createCommandBar(WindowHandle parent, int id, std::uint32_t barStyle) noexcept {
    const WindowHandle bar = createWindow(
        {kToolbarClass, u"", barStyle | style::Child | style::Visible, 0, {}, parent, id});
    if (auto* s = stateOf<detail::ToolbarState>(bar))
        detail::layoutToolbar(bar, *s);
    return bar;
}

bool commandBarInsertMenu(WindowHandle bar, MenuHandle menu, int index) noexcept {
    auto* s = stateOf<detail::ToolbarState>(bar);
    const detail::MenuData* data = detail::menuData(menu);
    if (!s || !data)
        return false;
    // Switching to a different menu removes only the items that came from a menu (menuPosition >=
    // 0), which keeps plain buttons, and destroys the old menu.
    if (s->menu != kNoMenu && s->menu != menu) {
        std::erase_if(s->items, [](const detail::ToolbarItem& i) { return i.menuPosition >= 0; });
        destroyMenu(s->menu);
    }
    s->menu = menu;
    // A negative index inserts at the front, and each entry goes right after the previous one, so
    // the items keep the menu's order.
    auto at = static_cast<std::size_t>(std::max(0, index));
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const detail::MenuItem& entry = data->items[i];
        detail::ToolbarItem item;
        item.menuPosition = static_cast<int>(i);
        item.button.command = static_cast<int>(entry.id);
        // A grayed or disabled entry becomes an item without the tbstate::Enabled bit.
        item.button.state = (entry.flags & (mf::Grayed | mf::Disabled)) ? 0 : tbstate::Enabled;
        item.text = entry.text;
        detail::insertToolbarItem(bar, *s, at++, std::move(item));
    }
    return true;
}

MenuHandle commandBarMenu(WindowHandle bar) noexcept {
    const auto* s = stateOf<detail::ToolbarState>(bar);
    return s ? s->menu : kNoMenu;
}

int commandBarHeight(WindowHandle bar) noexcept {
    // A handle that is not a window gives 0.
    return isWindow(bar) ? windowRect(bar).height() : 0;
}

}  // namespace zavro::ui
