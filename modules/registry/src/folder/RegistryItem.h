#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/Pidl.h"
#include "platform/base/WString.h"
#include "platform/registry/Key.h"
#include "platform/shell/FileInfo.h"

// The items of the registry: the "My Registry" root, the four root keys, keys, ".." and values.
// The common head, then the module's fields, the UTF-16 name and, for a value, its data on the
// next 8-byte boundary. A full-path item (kind flag 0x8000) holds the whole path as its name
// ("HKEY_LOCAL_MACHINE\Software\Zavro", a value's path then "\" and its name) and stands alone.
struct RegistryItem : Pidl {
    std::uint32_t rootKey;      // registry::RootKey of a root key, key or value
    std::uint32_t valueType;    // of a value
    std::uint32_t dataLength;   // of a value, in bytes
    std::uint32_t valueNameAt;  // a full-path value: where its own name starts in the name

    [[nodiscard]] char16_t* name() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    [[nodiscard]] const char16_t* name() const noexcept {
        return reinterpret_cast<const char16_t*>(this + 1);
    }
};

namespace zavro::registryfolders {

namespace kind {
inline constexpr std::uint16_t Root = 0x20;
inline constexpr std::uint16_t RootKey = 0x21;
inline constexpr std::uint16_t Key = 0x22;
inline constexpr std::uint16_t Value = 0x23;
}  // namespace kind

inline constexpr std::uint16_t kNamespace = 0x20;
inline constexpr std::uint32_t kFolderAttributes = 0x10;
inline constexpr std::uint32_t kParentAttributes = 0x20000010;
// The unnamed value, listed as "(Default)".
inline constexpr std::uint32_t kDefaultValue = 0x20;
inline constexpr WStringView kDefaultName = u"(Default)";

// Icons: the root and keys from the strip the tree draws; values, which only the list shows,
// from the system's file-type icons the list draws (a lined page for text, a blank one for
// bytes, a green band for numbers, a blue band for lists of strings).
namespace icon {
inline constexpr std::uint16_t Root = 0;
inline constexpr std::uint16_t Key = 1;
inline constexpr std::uint16_t Text = shellinfo::sysicon::Text;
inline constexpr std::uint16_t Binary = shellinfo::sysicon::File;
inline constexpr std::uint16_t Number = shellinfo::sysicon::Spreadsheet;
inline constexpr std::uint16_t MultiText = shellinfo::sysicon::Document;
}  // namespace icon

[[nodiscard]] inline bool isRegistryItem(const Pidl& item) noexcept {
    return (item.kind & pidl::NamespaceMask) == kNamespace;
}
[[nodiscard]] inline const RegistryItem& asRegistry(const Pidl& item) noexcept {
    return static_cast<const RegistryItem&>(item);
}
[[nodiscard]] inline RegistryItem& asRegistry(Pidl& item) noexcept {
    return static_cast<RegistryItem&>(item);
}
// The kind without the full-path flag.
[[nodiscard]] inline std::uint16_t kindOf(const Pidl& item) noexcept {
    return item.kind & 0x0FFF;
}
[[nodiscard]] inline bool isParentEntry(const Pidl& item) noexcept {
    return item.attributes & pidl::ParentItem;
}
[[nodiscard]] inline bool isDefaultValue(const Pidl& item) noexcept {
    return kindOf(item) == kind::Value && (item.attributes & kDefaultValue);
}
[[nodiscard]] inline bool isKeyLike(const Pidl& item) noexcept {
    const std::uint16_t k = kindOf(item);
    return (k == kind::RootKey || k == kind::Key) && !isParentEntry(item);
}

// The icon of a value by its type.
[[nodiscard]] std::uint16_t valueIcon(registry::ValueType type) noexcept;

// New items from the shared allocator (null when it cannot be had).
[[nodiscard]] RegistryItem* makeRootItem() noexcept;
[[nodiscard]] RegistryItem* makeKeyItem(std::uint16_t kind, registry::RootKey root,
                                        WStringView name, Pidl* parent) noexcept;
[[nodiscard]] RegistryItem* makeParentItem(Pidl* parent) noexcept;
[[nodiscard]] RegistryItem* makeValueItem(registry::RootKey root, WStringView name, bool unnamed,
                                          registry::ValueType type, std::span<const std::byte> data,
                                          Pidl* parent) noexcept;

// The full-path item of a place: the root (no root key), a root key (empty path) or a key.
[[nodiscard]] RegistryItem* makeFullPathItem(std::optional<registry::RootKey> root,
                                             WStringView keyPath) noexcept;
// The full-path item of a value in a key.
[[nodiscard]] RegistryItem* makeFullPathValue(registry::RootKey root, WStringView keyPath,
                                              const RegistryItem& value) noexcept;

// A copy of an item with another name, the data kept: the same block when it is big enough.
[[nodiscard]] RegistryItem* renamedItem(RegistryItem* item, WStringView name) noexcept;

// What an item is made of.
[[nodiscard]] WStringView nameOf(const RegistryItem& item) noexcept;
[[nodiscard]] std::span<const std::byte> dataOf(const RegistryItem& item) noexcept;
[[nodiscard]] registry::RootKey rootOf(const RegistryItem& item) noexcept;

// A value's own name ("" for the unnamed value), as the registry knows it.
[[nodiscard]] WStringView valueNameOf(const RegistryItem& item) noexcept;
// The key path below the root key: of a key item itself, of a value's key, "" for a root key;
// nothing when the chain of parents is broken.
[[nodiscard]] std::optional<WString> keyPathOf(const RegistryItem& item);
// The full path as the list shows it: the root key's name, then the key names (and a value's
// name, "(Default)" for the unnamed value) joined by "\".
[[nodiscard]] WString fullPathOf(const RegistryItem& item);

// Opens the key of a key item, or the key holding a value item.
[[nodiscard]] Result<registry::Key> openKeyOf(const RegistryItem& item);

// A root key and a path below it, joined as the registry shows them.
[[nodiscard]] WString joinPath(registry::RootKey root, WStringView keyPath);

}  // namespace zavro::registryfolders
