#pragma once

#include "ZipItem.h"
#include "core/ShellFolder.h"

// The module's folder: the handler of every zip item and the maker of the module's objects. One
// static object per process; items point at it, so it never goes away while they live.
namespace zavro::zip {

class ZipFolderHandler final : public ZShellFolder {
public:
    int EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                  void* filterData) noexcept override;
    int GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept override;
    int ParsePath(const char16_t*, void*, Pidl**, std::uint32_t*) noexcept override { return -1; }
    int MakeFullPathItem(const Pidl* item, Pidl** out) noexcept override;
    int SetItemName(Pidl* item, const char16_t* name, void* reserved,
                    Pidl** out) noexcept override;
    int ResolveIcon(Pidl* item, const Pidl* pathItem) noexcept override;
    int CompareItems(std::uint32_t columnAndFlags, const Pidl* a,
                     const Pidl* b) noexcept override;
    int GetCapabilities(std::uint32_t count, const Pidl* const* items,
                        std::uint32_t* mask) noexcept override;
    int CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                         const ZShellObjectId& id, std::uintptr_t* parameter,
                         void** out) noexcept override;
    const char16_t* GetItemText(const Pidl* item, std::uint32_t type, char16_t* buffer,
                                std::uint32_t size) noexcept override;
    int Release() noexcept override { return 0; }
};

[[nodiscard]] ZipFolderHandler& zipFolderHandler() noexcept;

// The full path of any item (text type 16 of its own folder).
[[nodiscard]] WString fullPathOf(const Pidl& item);

// Whether an item is a zip file of the file system that opens as an archive.
[[nodiscard]] bool isArchiveRoot(const Pidl& item) noexcept;

// The archive of a zip item or archive root, looked up (and stored in a root) when needed.
[[nodiscard]] ZipArchive* archiveOf(const Pidl& item);

// The path of a zip item inside its archive ("a\b\c.txt"); empty for an archive root.
[[nodiscard]] WString innerPath(const Pidl& item);

}  // namespace zavro::zip
