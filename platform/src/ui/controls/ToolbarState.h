#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/FloatingPicture.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

// What the toolbar keeps, shared by the toolbar itself, the command bar's menu and the menu bar.
namespace zavro::ui::detail {

struct ToolbarItem {
    ToolbarButton button;
    WString text;
    Bitmap ownImage;        // an image of its own instead of one of the list
    int menuPosition = -1;  // a button of the command bar's menu: the item's position in it
    Rect rect;              // empty while hidden
};

struct ToolbarState final : WindowState {
    Font font;
    ImageList images;
    Size bitmapSize;  // of images added with tb::AddBitmap
    std::vector<ToolbarItem> items;
    MenuHandle menu = kNoMenu;  // the command bar's menu, owned
    int pressed = -1;
    std::optional<FloatingPicture> tip;  // the held button's tip, until the pen lifts
    int fixedHeight = 0;         // 0: from the images and the font
    bool followsScreen = false;  // the menu bar: stays along the bottom of the screen

    ~ToolbarState() override {
        if (menu != kNoMenu)
            destroyMenu(menu);
    }
};

// Places the buttons (and, unless told not to, the toolbar in its parent).
void layoutToolbar(WindowHandle toolbar, ToolbarState& state);
void insertToolbarItem(WindowHandle toolbar, ToolbarState& state, std::size_t index,
                       ToolbarItem item);
// A button of the command bar's menu: drops its pop-up, or sends the item's command.
void activateMenuButton(WindowHandle toolbar, ToolbarState& state, int index);
// The menu bar's place: along the bottom of the screen.
[[nodiscard]] Rect menuBarRect() noexcept;

}  // namespace zavro::ui::detail
