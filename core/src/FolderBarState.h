#pragma once

#include <optional>

#include "core/FolderBar.h"
#include "core/ShellMalloc.h"
#include "platform/base/WString.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Window.h"

// The state of one folder bar window, and the two drop-downs it opens.
namespace zavro::core {

struct FolderBarState final : ui::WindowState {
    WString path;
    WString name;
    std::uint16_t type = pidl::FileSystem;
    int icon = pidl::icon::OpenFolder;
    bool allFolders = false;
    bool dropped = false;
    ItemPtr item;  // made from the path on first need
    ui::ImageList images;
    folderBar::ExtensionIconRow* extensions = nullptr;
    int dropHeight = 0;
};

// What a drop-down chose.
struct FolderChoice {
    WString path;
    std::uint16_t type = 0;
    int icon = 0;
};

// The path-mode menu's answers.
enum class MenuAnswer { Nothing, AllFolders, Folder, DeviceFolders };
struct MenuResult {
    MenuAnswer answer = MenuAnswer::Nothing;
    WString path;
};

// Tracks the path-mode pop-up menu under the bar.
[[nodiscard]] MenuResult runFolderMenu(ui::WindowHandle bar, const FolderBarState& state);
// Owner drawing of the menu's entries (the bar gets msg::MeasureItem and msg::DrawItem).
void measureMenuEntry(ui::MeasureItemRecord& record) noexcept;
void drawMenuEntry(const FolderBarState& state, const ui::DrawItemRecord& record) noexcept;

// Opens the folder tree under the bar, starting at `start`, until a folder is chosen or the
// drop-down is dismissed.
[[nodiscard]] std::optional<FolderChoice> runDropTree(ui::WindowHandle bar,
                                                      const FolderBarState& state,
                                                      WStringView start);
// The drop-down's host window class, registered with the bar's.
bool registerDropTreeClass() noexcept;
void unregisterDropTreeClass() noexcept;

// The user's documents folder.
[[nodiscard]] WString documentsFolder();

}  // namespace zavro::core
