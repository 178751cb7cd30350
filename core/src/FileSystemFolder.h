#pragma once

#include "core/ShellFolder.h"

// The file system's folder object: one per process, without state. It also stands in for the
// recycle-bin and archive items it meets, handing them to their own handlers.
namespace zavro::core {

class FileSystemFolder final : public ZShellFolder {
public:
    int EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                  void* filterData) noexcept override;
    int GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept override;
    int ParsePath(const char16_t* path, void* reserved, Pidl** out,
                  std::uint32_t* capabilities) noexcept override;
    int MakeFullPathItem(const Pidl* item, Pidl** out) noexcept override;
    int SetItemName(Pidl* item, const char16_t* name, void* reserved, Pidl** out) noexcept override;
    int ResolveIcon(Pidl* item, const Pidl* pathItem) noexcept override;
    int CompareItems(std::uint32_t columnAndFlags, const Pidl* a, const Pidl* b) noexcept override;
    int GetCapabilities(std::uint32_t count, const Pidl* const* items,
                        std::uint32_t* mask) noexcept override;
    int CreateItemObject(ZWindowHandle owner, std::uint32_t count, Pidl* const* items,
                         const ZShellObjectId& id, std::uintptr_t* parameter,
                         void** out) noexcept override;
    const char16_t* GetItemText(const Pidl* item, std::uint32_t type, char16_t* buffer,
                                std::uint32_t size) noexcept override;
    int Release() noexcept override { return 0; }
};

[[nodiscard]] FileSystemFolder& fileSystemFolder() noexcept;

// The icon shared by every plain folder, once resolved (kNoIcon until then).
[[nodiscard]] std::uint16_t cachedFolderIcon() noexcept;

// The full path of any item, asked of its own folder (text type 16).
[[nodiscard]] WString fullPathOf(const Pidl& item);

}  // namespace zavro::core
