/*
 * Builds and reads RegistryItem blocks from the shell allocator. Each block holds a fixed head,
 * the NUL-terminated UTF-16 name and then a value's data, at an offset that dataOffset computes
 * from the name length. All item makers go through allocate, and those given a parent go through
 * link. They set the kind, attributes, icon and root key. The full-path variants add the FullPath
 * flag and have no parent. Paths are read either from a full-path name or by walking the parent
 * chain. renamedItem rewrites the name inside the block and moves the data behind it.
 */
#include "RegistryItem.h"

#include <algorithm>
#include <cstring>

#include "RegistryFolder.h"
#include "core/ShellMalloc.h"
#include "platform/base/ErrorCodes.h"
#include "platform/registry/Settings.h"

namespace zavro::registryfolders {

namespace {

constexpr std::size_t alignUp(std::size_t n) noexcept {
    // Rounds up to a multiple of 8: 12 becomes 16, and 16 stays 16.
    return (n + 7) & ~std::size_t{7};
}

std::size_t dataOffset(std::size_t nameLength) noexcept {
    // The name takes 2 bytes per character plus its terminator. A 5-character name needs 12 bytes,
    // rounded to 16, so its data starts 16 bytes past the head.
    return sizeof(RegistryItem) + alignUp(2 * (nameLength + 1));
}

RegistryItem* allocate(WStringView name, std::span<const std::byte> data) noexcept {
    const std::size_t size = dataOffset(name.size()) + data.size();
    auto* item = static_cast<RegistryItem*>(core::shellMalloc().Alloc(size));
    if (!item)
        return nullptr;
    // Only the head is cleared, so every field a maker does not set is zero, including parent,
    // valueNameAt and rootKey.
    std::memset(item, 0, sizeof(RegistryItem));
    // size records the whole block, and renamedItem compares against it to decide whether to grow
    // the block.
    item->size = static_cast<std::uint32_t>(size);
    // Every item points at the one registry folder, which handles it.
    item->folder = &registryFolder();
    std::copy(name.begin(), name.end(), item->name());
    item->name()[name.size()] = u'\0';
    item->dataLength = static_cast<std::uint32_t>(data.size());
    if (!data.empty()) {
        std::memcpy(reinterpret_cast<std::byte*>(item) + dataOffset(name.size()), data.data(),
                    data.size());
    }
    return item;
}

void link(RegistryItem& item, Pidl* parent) noexcept {
    item.parent = parent;
    // Children use their parent's icon base; an item without a parent gets 0.
    item.iconBase = parent ? parent->iconBase : 0;
}

}  // namespace

std::uint16_t valueIcon(registry::ValueType type) noexcept {
    namespace t = registry::type;
    switch (type) {
        case t::Sz:
        case t::ExpandSz:
        case t::Link:
            return icon::Text;
        case t::Dword:
        case t::DwordBigEndian:
            return icon::Number;
        case t::MultiSz:
            return icon::MultiText;
        default:
            return icon::Binary;
    }
}

RegistryItem* makeRootItem() noexcept {
    // The root's name is a single backslash, and it has no parent.
    RegistryItem* item = allocate(u"\\", {});
    if (!item)
        return nullptr;
    item->kind = kind::Root;
    item->attributes = kFolderAttributes;
    item->iconIndex = icon::Root;
    return item;
}

RegistryItem* makeKeyItem(std::uint16_t itemKind, registry::RootKey root, WStringView name,
                          Pidl* parent) noexcept {
    RegistryItem* item = allocate(name, {});
    if (!item)
        return nullptr;
    link(*item, parent);
    item->kind = itemKind;
    item->attributes = kFolderAttributes;
    item->iconIndex = icon::Key;
    item->rootKey = static_cast<std::uint32_t>(root);
    return item;
}

RegistryItem* makeParentItem(Pidl* parent) noexcept {
    RegistryItem* item = allocate(u"..", {});
    if (!item)
        return nullptr;
    link(*item, parent);
    item->kind = kind::Key;
    item->attributes = kParentAttributes;
    item->iconIndex = icon::Key;
    // With no registry parent, rootKey stays 0 from the cleared head.
    if (parent && isRegistryItem(*parent))
        item->rootKey = asRegistry(*parent).rootKey;
    return item;
}

RegistryItem* makeValueItem(registry::RootKey root, WStringView name, bool unnamed,
                            registry::ValueType type, std::span<const std::byte> data,
                            Pidl* parent) noexcept {
    RegistryItem* item = allocate(name, data);
    if (!item)
        return nullptr;
    link(*item, parent);
    item->kind = kind::Value;
    // kDefaultValue marks the unnamed value, whose stored name is empty.
    item->attributes = unnamed ? kDefaultValue : 0;
    item->iconIndex = valueIcon(type);
    item->rootKey = static_cast<std::uint32_t>(root);
    item->valueType = type;
    return item;
}

RegistryItem* makeFullPathItem(std::optional<registry::RootKey> root,
                               WStringView keyPath) noexcept {
    if (!root) {
        RegistryItem* item = makeRootItem();
        if (item)
            item->kind |= pidl::FullPath;
        return item;
    }
    const WString path = joinPath(*root, keyPath);
    RegistryItem* item =
        makeKeyItem(keyPath.empty() ? kind::RootKey : kind::Key, *root, path, nullptr);
    if (item)
        item->kind |= pidl::FullPath;
    return item;
}

RegistryItem* makeFullPathValue(registry::RootKey root, WStringView keyPath,
                                const RegistryItem& value) noexcept {
    const WString path = joinPath(root, keyPath) + u'\\' + WString(valueNameOf(value));
    RegistryItem* item = makeValueItem(root, path, isDefaultValue(value), value.valueType,
                                       dataOf(value), nullptr);
    if (!item)
        return nullptr;
    item->kind |= pidl::FullPath;
    // For a 31-character path ending in the 3-character name Ver, valueNameAt becomes 28, just
    // past the last backslash. For the unnamed value it equals the path length.
    item->valueNameAt = static_cast<std::uint32_t>(path.size() - valueNameOf(value).size());
    return item;
}

RegistryItem* renamedItem(RegistryItem* item, WStringView newName) noexcept {
    // A full-path item keeps its path: only the last part (a value's own name) changes.
    WString name(newName);
    // For a full-path value the part before valueNameAt is kept. For a full-path key everything
    // through the last backslash is kept, so only the last key name changes.
    if (item->kind & pidl::FullPath) {
        const WStringView path = nameOf(*item);
        std::size_t keep = item->valueNameAt;
        if (kindOf(*item) != kind::Value) {
            const std::size_t slash = path.rfind(u'\\');
            keep = slash == WStringView::npos ? 0 : slash + 1;
        }
        name = WString(path.substr(0, keep)) + name;
    }
    const std::size_t oldOffset = dataOffset(nameOf(*item).size());
    const std::size_t newOffset = dataOffset(name.size());
    const std::size_t needed = newOffset + item->dataLength;
    // The block only ever grows; a shorter name reuses it and leaves size unchanged.
    if (item->size < needed) {
        item = static_cast<RegistryItem*>(core::shellMalloc().Realloc(item, needed));
        if (!item)
            return nullptr;
        item->size = static_cast<std::uint32_t>(needed);
    }
    auto* bytes = reinterpret_cast<std::byte*>(item);
    // The data moves before the name is written, because a longer name would otherwise overwrite
    // data not yet moved; memmove handles the overlapping ranges.
    std::memmove(bytes + newOffset, bytes + oldOffset, item->dataLength);
    std::copy(name.begin(), name.end(), item->name());
    item->name()[name.size()] = u'\0';
    return item;
}

WStringView nameOf(const RegistryItem& item) noexcept {
    return WStringView(item.name());
}

std::span<const std::byte> dataOf(const RegistryItem& item) noexcept {
    // Only values carry data; every other item gives an empty span.
    if (kindOf(item) != kind::Value || item.dataLength == 0)
        return {};
    const auto* bytes = reinterpret_cast<const std::byte*>(&item);
    return {bytes + dataOffset(nameOf(item).size()), item.dataLength};
}

registry::RootKey rootOf(const RegistryItem& item) noexcept {
    return static_cast<registry::RootKey>(item.rootKey);
}

WStringView valueNameOf(const RegistryItem& item) noexcept {
    // valueNameAt is 0 except in full-path values, so elsewhere this is the whole name.
    return nameOf(item).substr(item.valueNameAt);
}

std::optional<WString> keyPathOf(const RegistryItem& item) {
    const std::uint16_t k = kindOf(item);
    if (k == kind::Root)
        return std::nullopt;
    if (item.kind & pidl::FullPath) {
        WStringView path = nameOf(item);
        // Drops the backslash before the value's name, which leaves the key's full path.
        if (k == kind::Value)
            path = path.substr(0, item.valueNameAt > 0 ? item.valueNameAt - 1 : 0);
        // Everything after the first backslash is the key path. A root key's full path has no
        // backslash and gives "".
        const std::size_t slash = path.find(u'\\');
        return slash == WStringView::npos ? WString() : WString(path.substr(slash + 1));
    }
    if (k == kind::RootKey)
        return WString();
    // A key or value without a registry parent cannot be placed, so the result is empty.
    if (!item.parent || !isRegistryItem(*item.parent))
        return std::nullopt;
    auto parentPath = keyPathOf(asRegistry(*item.parent));
    // A value and a ".." item share their parent's key path, so nothing is appended.
    if (!parentPath || k == kind::Value || isParentEntry(item))
        return parentPath;
    // Directly below a root key, whose path is "", the key path is just the name, e.g. Software;
    // one level deeper it becomes Software\Zavro.
    return parentPath->empty() ? WString(nameOf(item)) : *parentPath + u'\\' + WString(nameOf(item));
}

WString fullPathOf(const RegistryItem& item) {
    if (kindOf(item) == kind::Root)
        return {};
    const auto keyPath = keyPathOf(item);
    if (!keyPath)
        return {};
    WString path = joinPath(rootOf(item), *keyPath);
    if (kindOf(item) == kind::Value)
        path += u'\\' + WString(isDefaultValue(item) ? kDefaultName : valueNameOf(item));
    return path;
}

Result<registry::Key> openKeyOf(const RegistryItem& item) {
    const auto keyPath = keyPathOf(item);
    // A root item or a broken parent chain gives PathNotFound instead of opening a key.
    if (!keyPath)
        return Failure{err::PathNotFound};
    return registry::openKey(rootOf(item), *keyPath);
}

WString joinPath(registry::RootKey root, WStringView keyPath) {
    WString path(registry::rootKeyName(root));
    if (!keyPath.empty())
        path += u'\\' + WString(keyPath);
    return path;
}

}  // namespace zavro::registryfolders
