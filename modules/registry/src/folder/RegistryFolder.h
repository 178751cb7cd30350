#pragma once

#include "RegistryItem.h"
#include "core/ShellFolder.h"

// The module's folder: the handler of every registry item and the maker of the module's
// objects. One static object per process; items point at it.
namespace zavro::registryfolders {

class RegistryFolder final : public ZShellFolder {
public:
    int EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void* filter,
                  void* filterData) noexcept override;
    int GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept override;
    int ParsePath(const char16_t*, void*, Pidl**, std::uint32_t*) noexcept override { return -1; }
    int MakeFullPathItem(const Pidl* item, Pidl** out) noexcept override;
    int SetItemName(Pidl* item, const char16_t* name, void* reserved,
                    Pidl** out) noexcept override;
    int ResolveIcon(Pidl*, const Pidl*) noexcept override { return 0; }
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

[[nodiscard]] RegistryFolder& registryFolder() noexcept;

// The text a value shows in the "Value" column for a buffer of `bufferChars` characters.
[[nodiscard]] WString valueText(const RegistryItem& item, std::size_t bufferChars);

}  // namespace zavro::registryfolders
