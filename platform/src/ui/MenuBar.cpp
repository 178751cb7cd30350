/*
 * Builds the menu bar as a popup, non-activating window whose state is a toolbar's, since its
 * window proc is the toolbar's. The bar gets the system font, a fixed height and followsScreen.
 * Then the menu's items are inserted as commands, and each extra button is appended after them.
 */
#include "platform/ui/MenuBar.h"

#include "Controls.h"
#include "Metrics.h"
#include "controls/ToolbarState.h"
#include "platform/ui/Window.h"

namespace zavro::ui {

namespace detail {

WindowProc menuBarWindowProc() {
    // The menu bar is a command bar of its own class, so that programs can tell it apart.
    return toolbarWindowProc();
}

}  // namespace detail

WindowHandle createMenuBar(const MenuBarInfo& info) noexcept {
    const WindowHandle bar = createWindow({kMenuBarClass, u"", style::Popup | style::Visible,
                                           exstyle::NoActivate, detail::menuBarRect(), info.owner});
    // No ToolbarState behind the handle means the bar was not made, and kNoWindow is returned.
    auto* s = stateOf<detail::ToolbarState>(bar);
    if (!s)
        return kNoWindow;
    s->font = Font::system();
    s->fixedHeight = detail::menuBarHeight();
    s->followsScreen = true;
    if (info.menu != kNoMenu)
        commandBarInsertMenu(bar, info.menu, 0);
    for (const MenuBarButton& button : info.buttons) {
        detail::ToolbarItem item;
        item.button.command = button.command;
        item.button.style = static_cast<std::uint8_t>(button.style);
        item.button.state = static_cast<std::uint8_t>((button.enabled ? tbstate::Enabled : 0) |
                                                      (button.checked ? tbstate::Checked : 0));
        // An image wins over text; a button shows one or the other.
        if (button.image.valid())
            item.ownImage = button.image;
        else
            item.text = button.text;
        // Inserted at the current end, so buttons keep their order after the menu's items.
        detail::insertToolbarItem(bar, *s, s->items.size(), std::move(item));
    }
    invalidateRect(bar, nullptr, true);
    return bar;
}

}  // namespace zavro::ui
