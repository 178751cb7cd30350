#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "ftp/FtpEntry.h"
#include "ftp/FtpSite.h"
#include "platform/base/WString.h"

// The items of the FTP module: the "My FTP Locations" root, stored locations, remote folders and
// files, "..". The common head, these fields, then the UTF-16 name. A full-path item (kind flag
// 0x8000) holds "Location\folder\name" and stands alone; `nameOffset` is where its own name
// starts, which for a listed name holding "\" is not after the last "\".
struct FtpItem : Pidl {
    std::uint64_t writeTime;  // FILETIME of the listing
    std::uint64_t fileSize;
    std::uint32_t nameOffset;
    std::uint32_t extOffset;  // index of the extension's "." in the name, or 0
    std::uint8_t overlayIndex;
    std::uint8_t unsafeName;  // the listed name holds "\": shown, never renamed or deleted
    std::uint8_t reserved1[6];
    char16_t typeName[32];  // as the shell names the type, once resolved

    [[nodiscard]] char16_t* name() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    [[nodiscard]] const char16_t* name() const noexcept {
        return reinterpret_cast<const char16_t*>(this + 1);
    }
};

namespace zavro::ftpsites {

namespace kind {
inline constexpr std::uint16_t Root = 0x30;
inline constexpr std::uint16_t Location = 0x31;
inline constexpr std::uint16_t Folder = 0x32;
inline constexpr std::uint16_t File = 0x33;
}  // namespace kind

inline constexpr std::uint16_t kNamespace = 0x30;
inline constexpr std::uint32_t kFolderAttributes = 0x10;
inline constexpr std::uint32_t kParentAttributes = 0x20000010;

// Icons of the core's strip: a folder; a connected location shows the share's.
namespace icon {
inline constexpr std::uint16_t Folder = 1;
inline constexpr std::uint16_t OpenFolder = 2;
inline constexpr std::uint16_t Connected = 4;
}  // namespace icon

[[nodiscard]] inline bool isFtpItem(const Pidl& item) noexcept {
    return (item.kind & pidl::NamespaceMask) == kNamespace;
}
[[nodiscard]] inline const FtpItem& asFtp(const Pidl& item) noexcept {
    return static_cast<const FtpItem&>(item);
}
[[nodiscard]] inline std::uint16_t kindOf(const Pidl& item) noexcept {
    return item.kind & 0x0FFF;
}
[[nodiscard]] inline bool isParentEntry(const Pidl& item) noexcept {
    return (item.attributes & pidl::ParentItem) != 0;
}
// A remote folder or file (not "..").
[[nodiscard]] inline bool isRemoteItem(const Pidl& item) noexcept {
    const std::uint16_t k = kindOf(item);
    return isFtpItem(item) && (k == kind::Folder || k == kind::File) && !isParentEntry(item);
}
[[nodiscard]] inline bool isRemoteFolder(const Pidl& item) noexcept {
    return isFtpItem(item) && !isParentEntry(item) &&
           (kindOf(item) == kind::Location || kindOf(item) == kind::Folder);
}

// New items from the shared allocator (null when it cannot be had).
[[nodiscard]] FtpItem* makeRootItem() noexcept;
[[nodiscard]] FtpItem* makeLocationItem(WStringView name, bool connected, Pidl* parent) noexcept;
[[nodiscard]] FtpItem* makeEntryItem(const ftp::FtpEntry& entry, Pidl* parent) noexcept;
[[nodiscard]] FtpItem* makeParentItem(Pidl* parent) noexcept;
// The stand-alone item of an item: its full path as its name.
[[nodiscard]] FtpItem* makeFullPathItem(const FtpItem& item) noexcept;
// A copy of an item with another own name: the same block when it is big enough.
[[nodiscard]] FtpItem* renamedItem(FtpItem* item, WStringView name) noexcept;

[[nodiscard]] WStringView nameOf(const FtpItem& item) noexcept;
// The item's own name (the last part of a full path).
[[nodiscard]] WStringView ownNameOf(const FtpItem& item) noexcept;
// "Location\folder\name"; "" for the root.
[[nodiscard]] WString fullPathOf(const FtpItem& item);
// The location's name of an item below the root.
[[nodiscard]] WString locationOf(const FtpItem& item);
// The "/"-separated path on the server: the location's start folder, then the folders below it.
// Nothing for the root or when the location is unknown.
[[nodiscard]] std::optional<WString> remotePathOf(const FtpItem& item);
// The location's site, loaded from the store when this process has not used it yet.
[[nodiscard]] ftp::FtpSite* siteOf(const FtpItem& item);

// Joins a remote folder and a name with one "/".
[[nodiscard]] WString joinRemote(WStringView folder, WStringView name);

}  // namespace zavro::ftpsites
