#pragma once

#include <array>
#include <cstdint>

#include "core/Pidl.h"
#include "platform/ui/Types.h"

// The folder interface: the handler of one namespace (the file system, an archive, an FTP server,
// the registry). Every item points to the folder that understands it, and every operation takes
// the item it works on. The list, the tree, the dialogs and the file operations reach every
// namespace only through these operations, in this slot order. Results: 0 success, negative
// failure, unless said otherwise.

// An owner window as the folder operations pass it on.
using ZWindowHandle = zavro::ui::WindowHandle;

class ZShellEnum {
public:
    // 0, or -1 when the folder cannot be read.
    virtual int Reset() noexcept = 0;
    // One item per call: 0 with an item, -1 at the end. `fetched` may be null.
    virtual int Next(std::uint32_t count, Pidl** item, std::uint32_t* fetched) noexcept = 0;
    // 0, or -1 when the end came first; skipped items are freed.
    virtual int Skip(std::uint32_t count) noexcept = 0;
    // Destroys the enumerator.
    virtual int Release() noexcept = 0;

protected:
    ~ZShellEnum() = default;
};

// The 16-byte identifiers of the objects a folder makes: 0xFF four times, eleven zeros, the id.
using ZShellObjectId = std::array<std::uint8_t, 16>;

class ZShellFolder {
public:
    virtual int EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                          void* filterData) noexcept = 0;
    virtual int GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept = 0;
    virtual int ParsePath(const char16_t* path, void* reserved, Pidl** out,
                          std::uint32_t* capabilities) noexcept = 0;
    virtual int MakeFullPathItem(const Pidl* item, Pidl** out) noexcept = 0;
    virtual int SetItemName(Pidl* item, const char16_t* name, void* reserved,
                            Pidl** out) noexcept = 0;
    virtual int ResolveIcon(Pidl* item, const Pidl* pathItem) noexcept = 0;
    virtual int CompareItems(std::uint32_t columnAndFlags, const Pidl* a,
                             const Pidl* b) noexcept = 0;
    virtual int GetCapabilities(std::uint32_t count, const Pidl* const* items,
                                std::uint32_t* mask) noexcept = 0;
    virtual int CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                                 const ZShellObjectId& id, std::uintptr_t* parameter,
                                 void** out) noexcept = 0;
    // The text, or null; with a null buffer some types point into the item itself.
    virtual const char16_t* GetItemText(const Pidl* item, std::uint32_t type, char16_t* buffer,
                                        std::uint32_t size) noexcept = 0;
    // Called once for every item of this folder that is freed.
    virtual int Release() noexcept = 0;

protected:
    ~ZShellFolder() = default;
};

namespace shell {

// EnumItems flags.
namespace enumerate {
inline constexpr std::uint32_t Folders = 0x1;
inline constexpr std::uint32_t Files = 0x2;
inline constexpr std::uint32_t Hidden = 0x4;  // and "dll", "cpl", "drv" files
inline constexpr std::uint32_t System = 0x8;
inline constexpr std::uint32_t Rom = 0x10;
inline constexpr std::uint32_t ReadOnly = 0x20;
inline constexpr std::uint32_t ArchivesAsFolders = 0x40;
inline constexpr std::uint32_t NoFilter = 0xFFFF;
inline constexpr std::uint32_t ParentItem = 0x100000;
inline constexpr std::uint32_t ExtensionTable = 0x1000000;
// The caller opens the folder to read it now (a path walked, a listing asked for by name): a
// namespace behind a connection connects first instead of listing nothing.
inline constexpr std::uint32_t Open = 0x4000000;
inline constexpr std::uint32_t FullPaths = 0x10000000;
inline constexpr std::uint32_t PatternList = 0x20000000;
inline constexpr std::uint32_t Callback = 0x40000000;
}  // namespace enumerate

// A row of an extension table: non-zero `used` in every row, 0 in the row that ends the table.
struct ExtensionRow {
    std::uint32_t used;
    std::uint16_t iconIndex;
    char16_t extension[13];  // lower case, without the dot
};
static_assert(sizeof(ExtensionRow) == 32);

// GetIconIndex's "which".
namespace which {
inline constexpr std::uint32_t Standard = 0x2;
inline constexpr std::uint32_t Open = 0x4;
inline constexpr std::uint32_t Overlay = 0x8;
}  // namespace which

// Capability bits.
namespace can {
inline constexpr std::uint32_t Copy = 0x1;
inline constexpr std::uint32_t Move = 0x2;
inline constexpr std::uint32_t Rename = 0x10;
inline constexpr std::uint32_t Delete = 0x20;
inline constexpr std::uint32_t Properties = 0x40;
inline constexpr std::uint32_t DropTarget = 0x100;
inline constexpr std::uint32_t ReadOnly = 0x40000;
inline constexpr std::uint32_t Recycled = 0x1000000;
inline constexpr std::uint32_t Removable = 0x2000000;
inline constexpr std::uint32_t Folder = 0x20000000;
inline constexpr std::uint32_t HasSubfolders = 0x80000000;
}  // namespace can

// GetItemText types.
namespace itemText {
inline constexpr std::uint32_t StoredName = 1;
inline constexpr std::uint32_t DisplayName = 2;
inline constexpr std::uint32_t Size = 3;
inline constexpr std::uint32_t DateTime = 4;
inline constexpr std::uint32_t Attributes = 5;
inline constexpr std::uint32_t TypeName = 6;
inline constexpr std::uint32_t NameWithExtension = 7;
inline constexpr std::uint32_t Date = 8;
inline constexpr std::uint32_t ParentPath = 9;
inline constexpr std::uint32_t FullPath = 16;
inline constexpr std::uint32_t Extension = 17;
}  // namespace itemText

// CompareItems: the column is the low 8 bits; this flag asks for ascending order.
inline constexpr std::uint32_t kAscending = 0x10000000;

// CreateItemObject ids.
namespace object {
inline constexpr std::uint8_t ImageLists = 1;
inline constexpr std::uint8_t ColumnProvider = 2;
inline constexpr std::uint8_t FileOperation = 3;
inline constexpr std::uint8_t PropertyPages = 4;
inline constexpr std::uint8_t NetworkDrivesMenu = 5;

[[nodiscard]] constexpr ZShellObjectId id(std::uint8_t number) noexcept {
    return {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, number};
}
// The number of a well-formed id, or 0.
[[nodiscard]] std::uint8_t numberOf(const ZShellObjectId& id) noexcept;
}  // namespace object

}  // namespace shell
