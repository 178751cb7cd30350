// The drop-down buttons of the second toolbar: the send menu with the send-to entries, and the
// network menu with connect, disconnect and the connected shares, each opening its folder.

#include "ExplorerIds.h"
#include "MainFrame.h"
#include "core/FileOperationObject.h"
#include "core/NetworkDrivesMenu.h"
#include "core/ObjectPtr.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::explorer {

namespace {

constexpr int kSendPopup = 0;     // "Отправить" of menus::Context
constexpr int kNetworkPopup = 1;  // "Сеть" of menus::Context
constexpr std::size_t kPathRoom = 1024;

// Where a drop-down button's menu opens: below the button, or above it when the button sits in
// the lower half of the screen (the toolbar along the bottom), so the menu never hides it.
struct MenuPlace {
    ui::Point at;
    std::uint32_t flags = ui::tpm::ReturnCmd;
};

MenuPlace besideButton(ui::WindowHandle toolbar, int command) {
    const auto index =
        ui::sendMessage(toolbar, ui::tb::CommandToIndex, static_cast<ui::WParam>(command));
    ui::Rect rect{};
    if (index >= 0)
        ui::sendMessage(toolbar, ui::tb::GetItemRect, static_cast<ui::WParam>(index),
                        reinterpret_cast<ui::LParam>(&rect));
    const ui::Point top = ui::clientToScreen(toolbar, {rect.left, rect.top});
    if (top.y > ui::workArea().top + ui::workArea().height() / 2)
        return {top, ui::tpm::ReturnCmd | ui::tpm::BottomAlign};
    return {ui::clientToScreen(toolbar, {rect.left, rect.bottom})};
}

// A command chosen from a drop-down runs once the tap that dropped it has ended, so that its
// button is up again while the command's dialogs show.
void runLater(ui::WindowHandle frame, int command) {
    ui::postMessage(frame, ui::msg::Command, static_cast<ui::WParam>(command), 0);
}

}  // namespace

void MainFrame::showSendMenu() {
    // The pop-up is prepared as it drops, as the menu bar's is: send-to entries, transports.
    const ui::MenuHandle resource = ui::loadMenu(support::textModule(), menus::Context);
    const MenuPlace place = besideButton(m_secondToolbar, command::SendDrop);
    const int chosen =
        ui::trackPopupMenu(ui::subMenu(resource, kSendPopup), place.flags, place.at, m_window);
    ui::destroyMenu(resource);
    if (chosen != 0)
        runLater(m_window, chosen);
}

void MainFrame::showNetworkMenu() {
    ZShellFolder* folder = servingFolder(core::command::MapDrive, {});
    if (!folder)
        return;
    auto drives = core::createItemObject<ZShellNetworkMenu>(*folder, m_window, {},
                                                            shell::object::NetworkDrivesMenu);
    const ui::MenuHandle resource = ui::loadMenu(support::textModule(), menus::Context);
    const ui::MenuHandle menu = ui::subMenu(resource, kNetworkPopup);
    if (drives) {
        drives->ListConnections();
        drives->AddNetworkMenuItems(menu);
    }
    const MenuPlace place = besideButton(m_secondToolbar, command::NetworkDrop);
    const int chosen = ui::trackPopupMenu(menu, place.flags, place.at, m_window);
    ui::destroyMenu(resource);
    const auto entry = static_cast<std::uint32_t>(chosen);
    if (drives && entry >= core::networkMenu::FirstConnection &&
        entry < core::networkMenu::FirstConnection + core::networkMenu::MaxConnections) {
        char16_t path[kPathRoom] = {};
        if (drives->InvokeNetworkCommand(m_window, entry, path, kPathRoom) == 0)
            openPath(path);
    } else if (chosen != 0) {
        runLater(m_window, chosen);
    }
}

}  // namespace zavro::explorer
