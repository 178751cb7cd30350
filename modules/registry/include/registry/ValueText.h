#pragma once

#include <cstddef>
#include <span>

#include "platform/base/WString.h"
#include "platform/registry/ValueTypes.h"

// How registry values read in the list: the type name and the displayed data of a value item.
namespace zavro::registryfolders {

// "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY", "REG_DWORD", "REG_DWORD_BIG_ENDIAN", "REG_LINK",
// "REG_MULTI_SZ", "REG_RESOURCE_LIST"; every other type "REG_NONE".
[[nodiscard]] WStringView typeName(registry::ValueType type) noexcept;

// The data as the list shows it in a text buffer of `bufferChars` characters (the terminating
// zero included): strings as they are, DWORDs as "0x%X (%u)", multi-strings joined by spaces,
// everything else as hex bytes; cut with "..." where the buffer ends. Data of no length shows
// nothing (the "(Default)" item puts its own text there).
[[nodiscard]] WString displayedData(registry::ValueType type, std::span<const std::byte> data,
                                    std::size_t bufferChars);

// The text of UTF-16LE data up to its first zero (an odd last byte is ignored).
[[nodiscard]] WString textOf(std::span<const std::byte> data);

// The little-endian number in the first four bytes (missing bytes count as zero).
[[nodiscard]] std::uint32_t dwordOf(std::span<const std::byte> data) noexcept;

}  // namespace zavro::registryfolders
