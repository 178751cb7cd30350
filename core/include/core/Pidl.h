#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WString.h"

// Item identifiers. Every object the system shows (a file, a folder, the device root, the
// recycle bin, a zip entry, an FTP entry, a registry key) is one heap block from the shared
// allocator: a common head that every namespace fills, then fields of the namespace that owns it.
// The head's `folder` is the folder object that understands the item, so any holder can ask for
// its name, icon and children without knowing its namespace. Field order and meaning are fixed;
// pointer fields are pointer-sized.

class ZShellFolder;

// The common head.
struct Pidl {
    std::uint32_t size;  // as recorded by the creator: header + name + terminator + spare
    std::uint8_t iconBase;
    std::uint8_t reserved0[3];
    Pidl* parent;  // the folder item it was enumerated from; not owned
    ZShellFolder* folder;
    std::uintptr_t treeNode;  // the tree view's node showing the item
    std::uint32_t attributes;
    std::uint16_t iconIndex;
    std::uint16_t kind;
};

// The file system's item: the head, then these fields and the name.
struct FilePidl : Pidl {
    std::uint64_t writeTime;    // FILETIME, UTC
    std::uint32_t extOffset;    // index in the name of the last "." of the final component, or 0
    std::uint32_t nameOffset;   // index in the name just after the last "\", or 0
    std::uint8_t overlayIndex;  // 255 none, 1 shortcut arrow
    std::uint8_t reserved1[3];
    std::uint32_t fileSize;        // low 32 bits
    std::uintptr_t archiveRecord;  // the archive module's record of an opened archive item
    char16_t typeName[32];

    // The NUL-terminated name follows the fixed part.
    [[nodiscard]] char16_t* name() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    [[nodiscard]] const char16_t* name() const noexcept {
        return reinterpret_cast<const char16_t*>(this + 1);
    }
};

namespace pidl {

inline constexpr std::size_t kFileHeaderSize = sizeof(FilePidl);
static_assert(kFileHeaderSize % 2 == 0);

// The size a file-system item records for a name of n characters: header, name, terminator and
// two spare bytes.
[[nodiscard]] constexpr std::uint32_t fileItemSize(std::size_t nameLength) noexcept {
    return static_cast<std::uint32_t>(kFileHeaderSize + 2 * nameLength + 4);
}

// Item-type flags in attributes bits 28-31.
inline constexpr std::uint32_t ArchiveItem = 0x80000000;
inline constexpr std::uint32_t FixedIcon = 0x40000000;
inline constexpr std::uint32_t ParentItem = 0x20000000;  // ".."
inline constexpr std::uint32_t RecycleItem = 0x10000000;
inline constexpr std::uint32_t TypeFlags = 0xF0000000;
inline constexpr std::uint32_t RomModule = 0x2000;

// kind bits.
inline constexpr std::uint16_t NamespaceMask = 0x0FF0;
inline constexpr std::uint16_t FileSystem = 0x10;
inline constexpr std::uint16_t Root = 0x0001;
inline constexpr std::uint16_t Share = 0x0002;
inline constexpr std::uint16_t Network = 0x0004;
inline constexpr std::uint16_t NetworkComputer = 0x0008;
inline constexpr std::uint16_t RecycleBinRoot = 0x0800;
inline constexpr std::uint16_t KnownNoSubfolders = 0x2000;
inline constexpr std::uint16_t KnownSubfolders = 0x4000;
inline constexpr std::uint16_t FullPath = 0x8000;

inline constexpr std::uint16_t kNoIcon = 0xFFFF;
inline constexpr std::uint8_t kNoOverlay = 255;

// Standard icons of the core's 16-icon strip.
namespace icon {
inline constexpr int DeviceRoot = 0;
inline constexpr int Folder = 1;
inline constexpr int OpenFolder = 2;
inline constexpr int StorageCard = 3;
inline constexpr int NetworkShare = 4;
inline constexpr int Computer = 5;
inline constexpr int Network = 12;
inline constexpr int NetworkGroup = 13;
inline constexpr int Archive = 14;
inline constexpr int RecycleBin = 15;
}  // namespace icon

// The standard icon index of an item, and its open variant.
[[nodiscard]] int standardIcon(const Pidl& item) noexcept;
[[nodiscard]] int openIcon(const Pidl& item) noexcept;

[[nodiscard]] inline bool isFileSystem(const Pidl& item) noexcept {
    return (item.kind & NamespaceMask) == FileSystem || (item.kind & NamespaceMask) == 0x810;
}

}  // namespace pidl
