#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/WString.h"

// What a change on the device means for the views: the tree's current node, the list, or another
// node of the tree that shows the folder. The refresh timer carries the marks out.
namespace zavro::explorer {

// The platform's shell change events that the window is told about.
namespace changeEvent {
inline constexpr std::uint32_t RenameItem = 0x1;
inline constexpr std::uint32_t Create = 0x2;
inline constexpr std::uint32_t Delete = 0x4;
inline constexpr std::uint32_t MakeFolder = 0x8;
inline constexpr std::uint32_t RemoveFolder = 0x10;
inline constexpr std::uint32_t UpdateFolder = 0x1000;
inline constexpr std::uint32_t UpdateItem = 0x2000;
inline constexpr std::uint32_t Watched = 0x201FF;
}  // namespace changeEvent

struct ChangeMark {
    bool tree = false;
    bool list = false;
    // A folder elsewhere whose tree node is to be refreshed.
    std::optional<WString> node;
};

// A change at an item's path (a file operation's record): inside the current folder it marks the
// tree, and the list when the item is the folder itself or one of its children; elsewhere, unless
// an item was only created or deleted, the node of the item's folder.
[[nodiscard]] ChangeMark markForChange(WStringView currentFolder, WStringView path,
                                       std::uint32_t event);
// The contents of a watched folder changed: the list and the tree's current node when it is the
// current folder, else the folder's own node (its subfolders are what the tree shows of it).
[[nodiscard]] ChangeMark markForFolder(WStringView currentFolder, WStringView folder);
// Whether a change at a path may touch search results found under the folder searched.
[[nodiscard]] bool touchesSearch(WStringView searchFolder, WStringView path);

}  // namespace zavro::explorer
