#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "platform/base/WString.h"

namespace zavro::zip {
class ZipArchive;
}

// The item of an archive entry (a file, a folder derived from entry paths, or "..") or the
// full-path item of an entry or an archive root: the common head, then the module's own fields
// and the UTF-16 name. Sizes are 64-bit, as the archive's ZIP64 fields may be.
struct ZipItem : Pidl {
    std::uint64_t uncompressedSize;
    std::uint64_t packedSize;
    std::uint32_t encrypted;
    std::uint32_t reserved1;
    std::uint64_t entryTime;  // FILETIME, UTC: the time extraction gives the file
    zavro::zip::ZipArchive* archive;
    std::uint32_t namePosition;       // just after the last "\", or 0
    std::uint32_t extensionPosition;  // of the last ".", or 0

    // One path component for an entry; the full path for a full-path item.
    [[nodiscard]] char16_t* name() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    [[nodiscard]] const char16_t* name() const noexcept {
        return reinterpret_cast<const char16_t*>(this + 1);
    }
};

namespace zavro::zip {

inline constexpr std::uint16_t kEntryKind = 0x42;
inline constexpr std::uint16_t kRootFullPathKind = 0x8040;
inline constexpr std::uint16_t kNamespace = 0x40;
inline constexpr std::uint32_t kParentAttributes = 0x20000010;
inline constexpr std::uint32_t kFullPathCharacters = 2048;

[[nodiscard]] inline ZipItem& asZip(Pidl& item) noexcept {
    return static_cast<ZipItem&>(item);
}
[[nodiscard]] inline const ZipItem& asZip(const Pidl& item) noexcept {
    return static_cast<const ZipItem&>(item);
}

// The size an entry item records for a name of n characters.
[[nodiscard]] constexpr std::uint32_t entryItemSize(std::size_t nameLength) noexcept {
    return static_cast<std::uint32_t>(sizeof(ZipItem) + 2 * (nameLength + 1));
}
inline constexpr std::uint32_t kFullPathItemSize = entryItemSize(kFullPathCharacters);

// What an entry item is made of.
struct EntryFacts {
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t time = 0;
    bool encrypted = false;
};

// A new entry item from the shared allocator (null when it cannot be had).
[[nodiscard]] ZipItem* makeEntryItem(WStringView name, std::uint32_t attributes,
                                     const EntryFacts& facts, Pidl* parent,
                                     ZipArchive* archive) noexcept;

// Recomputes the name and extension positions from the stored name.
void updateNamePositions(ZipItem& item) noexcept;

[[nodiscard]] inline bool isZipNamespace(const Pidl& item) noexcept {
    return (item.kind & pidl::NamespaceMask) == kNamespace;
}
[[nodiscard]] inline bool isParentEntry(const Pidl& item) noexcept {
    return item.attributes & pidl::ParentItem;
}

}  // namespace zavro::zip
