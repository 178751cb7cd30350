// The main frame's bookmarks and send-to targets: their menus, opening a bookmark, sending the
// selection to a target, and the two edit dialogs.

#include "ExplorerIds.h"
#include "FolderList.h"
#include "FolderListDialog.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "core/CoreExports.h"
#include "core/FileOperationObject.h"
#include "core/ShellMalloc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "support/Messages.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

// Menu commands of a list: base + n for entry n; the menu keeps room for 16.
constexpr int kMenuRoom = 16;

// Finds the menu's edit entry and rebuilds the list's entries below it. If the edit entry is
// missing, nothing changes. The commands base through base + 15 are deleted before the new entries
// go in, so opening the menu again does not stack copies. Entry n gets command base + n. For
// example, with the edit entry at position 3, entry 0 lands at position 5 and entry 1 at position
// 6.
void fillMenu(ui::MenuHandle menu, int editCommand, int base, const FolderList& list,
              bool placeholder) {
    const int edit = ui::menuItemPosition(menu, editCommand);
    if (edit < 0)
        return;
    for (int id = base; id < base + kMenuRoom; ++id)
        ui::deleteMenu(menu, static_cast<std::uint32_t>(id), ui::mf::ByCommand);
    // The entries go below the edit entry and its separator.
    auto at = static_cast<std::uint32_t>(edit + 2);
    int id = base;
    for (const FolderEntry& entry : list.entries())
        ui::insertMenu(menu, at++, ui::mf::ByPosition | ui::mf::String,
                       static_cast<std::uintptr_t>(id++), entry.name);
    if (list.entries().empty() && placeholder)
        ui::insertMenu(menu, at, ui::mf::ByPosition | ui::mf::String | ui::mf::Grayed,
                       static_cast<std::uintptr_t>(base), support::loadText(strings::NoBookmarks));
}

}  // namespace

// Runs only in explorer mode. Each list is loaded from storage and filled only when the opening
// menu holds that list's edit entry, so one call serves whichever drop-down is opening. Because
// the lists are loaded again on every opening, edits show at once. Only the bookmarks get a
// placeholder when empty.
void MainFrame::fillFolderMenus(ui::MenuHandle menu) {
    if (m_app.mode != Mode::Explorer)
        return;
    if (ui::menuItemPosition(menu, command::EditBookmarks) >= 0)
        fillMenu(menu, command::EditBookmarks, command::FirstBookmark,
                 FolderList::load(FolderList::Kind::Bookmarks), true);
    if (ui::menuItemPosition(menu, command::EditSendTo) >= 0)
        fillMenu(menu, command::EditSendTo, command::FirstSendTo,
                 FolderList::load(FolderList::Kind::SendTo), false);
}

bool MainFrame::folderEntryAvailable(int command) const {
    if (m_app.mode != Mode::Explorer)
        return false;
    // Relies on the send-to commands lying above the bookmark commands. For example, FirstSendTo +
    // 2 is index 2 of the send-to list, and FirstBookmark + 2 is index 2 of the bookmarks.
    const bool sendTo = command >= command::FirstSendTo;
    const auto index = static_cast<std::size_t>(
        command - (sendTo ? command::FirstSendTo : command::FirstBookmark));
    const FolderList list =
        FolderList::load(sendTo ? FolderList::Kind::SendTo : FolderList::Kind::Bookmarks);
    if (index >= list.entries().size())
        return false;
    // A bookmark only has to exist. A send-to target also needs a selection whose first item is on
    // the file system.
    if (!sendTo)
        return true;
    const auto items = selectedItems();
    return !items.empty() && pidl::isFileSystem(*items.front());
}

void MainFrame::openBookmark(std::size_t index) {
    // The list is loaded again here, so the index refers to the saved list as it is now. An index
    // past the end does nothing.
    const FolderList list = FolderList::load(FolderList::Kind::Bookmarks);
    if (index >= list.entries().size())
        return;
    openPath(list.entries()[index].path);
    ui::setFocus(m_listWindow);
}

void MainFrame::sendToTarget(std::size_t index) {
    const FolderList list = FolderList::load(FolderList::Kind::SendTo);
    const std::vector<Pidl*> items = selectedItems();
    if (index >= list.entries().size() || items.empty())
        return;
    // The entry's path is turned into an item. A nonzero result or a null item both count as the
    // target folder being gone.
    const FolderEntry& entry = list.entries()[index];
    Pidl* target = nullptr;
    if (ZShellCreateFilePidl(entry.path.c_str(), &target) != 0 || !target) {
        support::showMessage(m_window, ui::mb::IconExclamation, strings::ExplorerTitle,
                             strings::FolderGone);
        return;
    }
    // Takes ownership of the target, so it stays alive through runItemCommand and is released when
    // this method returns.
    const core::ItemPtr owned(target);
    // Plain targets copy or move, as the option says. Entries that send shortcuts switch to one of
    // the two shortcut commands instead.
    std::uint32_t command = m_options.sendToWillCopy ? core::command::Copy : core::command::Move;
    if (entry.sendsShortcut())
        command =
            m_options.foldWithZavro ? core::command::ProgramShortcut : core::command::Shortcut;
    runItemCommand(command, items, target);
}

void MainFrame::editFolderList(bool sendTo) {
    FolderList list =
        FolderList::load(sendTo ? FolderList::Kind::SendTo : FolderList::Kind::Bookmarks);
    // The dialog is offered the current path only when the current folder is on the file system;
    // otherwise it gets an empty string.
    const bool fileSystem = m_currentFolder && pidl::isFileSystem(*m_currentFolder);
    bool changed = false;
    {
        // The busy state covers only the dialog: the inner block ends it before the list is saved.
        const BusyScope busy(*this);
        changed = explorer::editFolderList(m_window, list, sendTo,
                                           fileSystem ? m_currentPath : WString());
    }
    // The list is saved only when the dialog reports a change. The result of the save is not used.
    if (changed)
        (void)list.save();
}

}  // namespace zavro::explorer
