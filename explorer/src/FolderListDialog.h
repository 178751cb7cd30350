#pragma once

#include "FolderList.h"
#include "platform/ui/Types.h"

// The dialogs that edit the bookmarks ("Избранное") and the send-to targets ("Упорядочить
// Папки"): a name, a folder from the folder bar, add, delete and move, and for send-to targets
// "send as shortcut".
namespace zavro::explorer {

namespace folderdlg {
inline constexpr std::uint32_t Template = 18104;
inline constexpr int Entries = 1821;
inline constexpr int Name = 1822;
inline constexpr int Add = 1823;
inline constexpr int Folder = 1824;
inline constexpr int Delete = 1825;
inline constexpr int Up = 1826;
inline constexpr int Down = 1827;
inline constexpr int AsShortcut = 1828;
}  // namespace folderdlg

// Edits the list in place; true when it was closed with OK after a change (the caller saves).
// The folder bar starts at `currentFolder` (empty: the bar's own start).
bool editFolderList(ui::WindowHandle owner, FolderList& list, bool sendTo,
                    WStringView currentFolder);

}  // namespace zavro::explorer
