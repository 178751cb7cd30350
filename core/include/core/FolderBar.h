#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The folder bar "ZShellFolderBar": the current folder as an icon and a name in one line; a tap
// opens a drop-down from which the user picks another folder. The core registers the class while
// it is loaded. Item mode (style ItemMode) follows items of any namespace; path mode holds a
// file-system path and offers the documents folder's subfolders first.
namespace zavro::core::folderBar {

inline constexpr WStringView kClassName = u"ZShellFolderBar";

namespace style {
inline constexpr std::uint32_t ShowArchives = 0x2;  // the drop-down tree shows archives
inline constexpr std::uint32_t ItemMode = 0x4;
inline constexpr std::uint32_t NoneEntry = 0x10;  // "Нет" instead of "Все Папки"
inline constexpr std::uint32_t AddRemoveEntry = 0x20;
inline constexpr std::uint32_t DeviceEntry = 0x40;  // "Все Папки Устройства"
inline constexpr std::uint32_t FullWidthDrop = 0x200;
inline constexpr std::uint32_t LeftEdgeDrop = 0x400;
}  // namespace style

// Messages the parent sends; besides them msg::SetText (wParam the namespace type in item mode,
// lParam the path), msg::GetText and msg::GetTextLength.
namespace msg {
inline constexpr std::uint32_t SetExtensionTable = 32720;  // 0, ExtensionIconRow*
inline constexpr std::uint32_t SetImageList = 32722;       // 0, ImageListHandle
inline constexpr std::uint32_t GetItem = 32723;            // 0, Pidl** → 1, or 0 (path mode)
inline constexpr std::uint32_t SetItem = 32724;            // 0, const Pidl*
inline constexpr std::uint32_t Reset = 32725;              // path mode: the documents folder
inline constexpr std::uint32_t IsAllFolders = 32726;
inline constexpr std::uint32_t SetDropHeight = 32727;  // height; 0 or less: to the work area's end
inline constexpr std::uint32_t GetType = 32728;
// 0, const char16_t*: a text shown instead of the folder's name until the next item or path.
inline constexpr std::uint32_t SetLabel = 32729;
inline constexpr std::uint32_t Drop = 32755;  // opens the drop-down as a tap does
}  // namespace msg

// Codes of the msg::Command the parent gets with the bar's control id.
namespace notify {
inline constexpr std::uint16_t Changed = 1;
inline constexpr std::uint16_t DroppedDown = 7;
inline constexpr std::uint16_t ClosedUnchanged = 10;
}  // namespace notify

// A row of the extension icon table; the table ends with a row whose `used` is 0. `icon` is an
// image (a const ui::Bitmap*) and becomes its index in the bar's image list when the list is
// built.
struct ExtensionIconRow {
    std::uint32_t used;
    std::intptr_t icon;
    char16_t extension[14];
};

// The type that SetText gives for an item without namespace: the bar shows icon 9.
inline constexpr std::uint16_t kNoNamespace = 0xFFFF;

}  // namespace zavro::core::folderBar
