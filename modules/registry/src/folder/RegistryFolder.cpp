/*
 * Implements the shell folder handler that every registry item points at, kept as one
 * function-local static instance. Enumeration opens the listed key and hands it to a
 * RegistryEnumerator. Full-path and renamed items are built through the RegistryItem helpers.
 * Capabilities start from what the caller asks for and are narrowed item by item. Item objects
 * such as the commands, columns, image lists and options page are made or returned on request.
 */
#include "RegistryFolder.h"

#include <algorithm>
#include <new>

#include "RegistryColumns.h"
#include "RegistryCommands.h"
#include "RegistryEnumerator.h"
#include "RegistryOptions.h"
#include "RegistryOptionsPage.h"
#include "core/ImageLists.h"
#include "core/ShellMalloc.h"

namespace zavro::registryfolders {

namespace {

// The capabilities no registry item has: links, properties, 0x10000 and removable.
constexpr std::uint32_t kNeverGranted = 0x4 | shell::can::Properties | 0x10000 |
                                        shell::can::Removable;
// What ".." never grants.
constexpr std::uint32_t kParentDenied = shell::can::Copy | shell::can::Move | shell::can::Rename |
                                        shell::can::Delete | shell::can::Properties |
                                        shell::can::HasSubfolders;

// The root and the root keys both count as top items, which lose rename, copy, move and delete.
bool isTop(const Pidl& item) noexcept {
    const std::uint16_t k = kindOf(item);
    return k == kind::Root || k == kind::RootKey;
}

// Any failure to open the key or query it reads as no subkeys.
bool hasSubKeys(const RegistryItem& item) {
    auto key = openKeyOf(item);
    if (!key)
        return false;
    auto info = key->info();
    return info && info->subKeys > 0;
}

}  // namespace

RegistryFolder& registryFolder() noexcept {
    static RegistryFolder folder;
    return folder;
}

int RegistryFolder::EnumItems(Pidl* folder, std::uint32_t flags, ZShellEnum** out, void*,
                              void*) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!folder || !isRegistryItem(*folder))
        return -1;
    const RegistryItem& item = asRegistry(*folder);
    // The root lists the root keys and needs no open key.
    if (kindOf(item) == kind::Root) {
        *out = new (std::nothrow) RegistryEnumerator(folder, flags);
        return *out ? 0 : -1;
    }
    // ".." and values cannot be listed as folders.
    if (!isKeyLike(item))
        return -1;
    // The opened key is moved into the enumerator, and whether keys are listed comes from the
    // saved options.
    auto key = openKeyOf(item);
    if (!key)
        return -1;
    *out = new (std::nothrow) RegistryEnumerator(folder, flags, rootOf(item),
                                                 std::move(key).value(),
                                                 loadOptions().listShowKeys);
    return *out ? 0 : -1;
}

int RegistryFolder::GetIconIndex(const Pidl* item, std::uint32_t which, int* index) noexcept {
    if (!item || !index || (which & shell::which::Overlay))
        return -1;
    *index = item->iconIndex + item->iconBase;
    return 0;
}

int RegistryFolder::MakeFullPathItem(const Pidl* item, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!item || !isRegistryItem(*item))
        return -1;
    const RegistryItem& source = asRegistry(*item);
    RegistryItem* full = nullptr;
    if (kindOf(source) == kind::Root) {
        // No root key means the full-path root item.
        full = makeFullPathItem(std::nullopt, {});
    } else {
        auto keyPath = keyPathOf(source);
        if (!keyPath)
            return -1;
        if (kindOf(source) == kind::Value) {
            full = makeFullPathValue(rootOf(source), *keyPath, source);
        } else if (isParentEntry(source)) {
            // ".." stands for the key above the listed one, or the root above a root key.
            const bool belowRootKey = item->parent && kindOf(*item->parent) == kind::RootKey;
            // A ".." item's key path is its parent's, e.g. "Software\Zavro", so the part before
            // the last backslash, "Software", is the key above. A path with no backslash, such as
            // "Software", gives the empty path, and that makes the root key item.
            if (belowRootKey) {
                full = makeFullPathItem(std::nullopt, {});
            } else {
                const std::size_t slash = keyPath->rfind(u'\\');
                full = makeFullPathItem(rootOf(source), slash == WString::npos
                                                            ? WStringView()
                                                            : WStringView(*keyPath).substr(0, slash));
            }
        } else {
            full = makeFullPathItem(rootOf(source), *keyPath);
        }
    }
    if (!full)
        return -1;
    // Full-path items have no parent, so link gave them iconBase 0; copying the source's base
    // keeps the same icon.
    full->iconBase = item->iconBase;
    *out = full;
    return 0;
}

int RegistryFolder::SetItemName(Pidl* item, const char16_t* name, void*, Pidl** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    if (!item || !name || !isRegistryItem(*item))
        return -1;
    // renamedItem may return a reallocated block, and only that result is handed back through out.
    RegistryItem* renamed = renamedItem(&asRegistry(*item), name);
    if (!renamed)
        return -1;
    // A value renamed in the list is a value of that name, even "Default".
    if (kindOf(*renamed) == kind::Value)
        renamed->attributes &= ~kDefaultValue;
    *out = renamed;
    return 0;
}

int RegistryFolder::GetCapabilities(std::uint32_t count, const Pidl* const* items,
                                    std::uint32_t* mask) noexcept {
    if (!mask)
        return -1;
    // Kept because *mask is narrowed as the loop goes, while the subkey check must know what the
    // caller asked for.
    const std::uint32_t asked = *mask;
    *mask &= ~kNeverGranted;
    // Stays true only for a non-empty list in which no registry item is below the root keys;
    // ReadOnly survives only then.
    bool allTop = count > 0;
    for (std::uint32_t i = 0; items && i < count; ++i) {
        const Pidl* item = items[i];
        if (!item || !isRegistryItem(*item))
            continue;
        const std::uint16_t k = kindOf(*item);
        // With two or more items, Rename and DropTarget are removed on the first one.
        if (count != 1 || isTop(*item) || isDefaultValue(*item))
            *mask &= ~shell::can::Rename;
        if (count != 1 || !isKeyLike(*item))
            *mask &= ~shell::can::DropTarget;
        if (isTop(*item))
            *mask &= ~(shell::can::Copy | shell::can::Move | shell::can::Delete);
        else
            allTop = false;
        if (isParentEntry(*item))
            *mask &= ~kParentDenied;
        // The subkey check opens the key, so it runs only for a full-path key when HasSubfolders
        // is asked for and still granted; other keys keep the bit.
        if (k == kind::Value) {
            *mask &= ~(shell::can::Folder | shell::can::HasSubfolders);
        } else if ((asked & shell::can::HasSubfolders) && (*mask & shell::can::HasSubfolders) &&
                   (item->kind & pidl::FullPath) && k == kind::Key &&
                   !hasSubKeys(asRegistry(*item))) {
            *mask &= ~shell::can::HasSubfolders;
        }
    }
    if (!allTop)
        *mask &= ~shell::can::ReadOnly;
    return 0;
}

int RegistryFolder::CreateItemObject(ZWindowHandle owner, std::uint32_t count,
                                     Pidl* const* items, const ZShellObjectId& id,
                                     std::uintptr_t* parameter, void** out) noexcept {
    if (!out)
        return -1;
    *out = nullptr;
    // The column provider and the options page are shared static objects returned without
    // allocation. The image lists and commands are new objects, and a null result fails.
    switch (shell::object::numberOf(id)) {
        case shell::object::ImageLists:
            *out = core::makeImageLists();
            return *out ? 0 : -1;
        case shell::object::ColumnProvider:
            *out = &registryColumns();
            return 0;
        // A null items pointer gives an empty selection, and a missing parameter reads as 0.
        case shell::object::FileOperation:
            *out = makeRegistryCommands(owner, std::span(items, items ? count : 0),
                                        parameter ? static_cast<std::uint32_t>(*parameter) : 0);
            return *out ? 0 : -1;
        case shell::object::PropertyPages:
            *out = &registryOptionsPage();
            return 0;
        default:
            return -1;
    }
}

}  // namespace zavro::registryfolders
