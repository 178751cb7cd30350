/*
 * Builds the viewer's menu bar from the language module's menu resource and keeps its marks in
 * step with the view. A requested mode that has an item gets the radio mark, and the wrap item
 * gets its check. The find and zoom items are greyed unless the view shown uses them.
 */
#include "ViewerMenu.h"

#include "MenuCommands.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::viewer {

ui::WindowHandle createViewerMenuBar(ui::WindowHandle owner) noexcept {
    const ui::MenuHandle menu = ui::loadMenu(support::textModule(), command::MenuBar);
    if (menu == ui::kNoMenu)
        return ui::kNoWindow;
    return ui::createMenuBar({owner, menu, {}});
}

void updateViewerMenu(ui::WindowHandle menuBar, ViewMode requested, ViewMode shown,
                      bool wrap) noexcept {
    // The menu is asked of the bar on each update rather than kept; when the bar has none, nothing
    // is marked.
    const auto menu = static_cast<ui::MenuHandle>(ui::sendMessage(menuBar, ui::menubar::GetMenu));
    if (menu == ui::kNoMenu)
        return;
    const ui::MenuHandle tools = ui::subMenu(menu, 0);
    // The automatic choice is the item of its own; rich text and ink notes have none.
    const auto index = static_cast<std::uint32_t>(requested);
    // Mode numbers equal their command's offset from FirstViewMode, so Hex (3) marks FirstViewMode
    // + 3.
    if (index <= static_cast<std::uint32_t>(ViewMode::Automatic))
        ui::checkMenuRadioItem(tools, command::FirstViewMode, command::LastViewMode,
                               command::FirstViewMode + index, ui::mf::ByCommand);
    ui::checkMenuItem(tools, command::WordWrap,
                      ui::mf::ByCommand | (wrap ? ui::mf::Checked : ui::mf::Unchecked));
    // Find only applies to the views drawn as lines, and zoom only to the picture.
    const bool text = shown == ViewMode::AnsiText || shown == ViewMode::UnicodeText ||
                      shown == ViewMode::Binary || shown == ViewMode::Hex;
    const bool zoom = shown == ViewMode::Picture;
    for (std::uint32_t item : {command::Find, command::FindNext})
        ui::enableMenuItem(tools, item,
                           ui::mf::ByCommand | (text ? ui::mf::Enabled : ui::mf::Grayed));
    for (std::uint32_t item :
         {command::ZoomOut, command::ZoomIn, command::FitToWindow, command::OriginalSize})
        ui::enableMenuItem(tools, item,
                           ui::mf::ByCommand | (zoom ? ui::mf::Enabled : ui::mf::Grayed));
}

}  // namespace zavro::viewer
