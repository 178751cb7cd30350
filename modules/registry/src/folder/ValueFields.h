#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/WString.h"

// What the value dialogs' fields hold, and the data they store.
namespace zavro::registryfolders {

// A DWORD field: decimal as an unsigned number up to 4294967295, hexadecimal of 0-9, A-F and
// a-f only (at most 8 digits); an empty field is 0 when `emptyIsZero`. Nothing when unreadable.
[[nodiscard]] std::optional<std::uint32_t> parseDword(WStringView text, bool hex,
                                                      bool emptyIsZero);
[[nodiscard]] WString dwordText(std::uint32_t value, bool hex);

// A multi-string's lines (CR LF between them) and back: each non-empty line one string with its
// zero, then one more zero. `droppedEmpty` tells whether empty lines were left out.
[[nodiscard]] WString multiStringLines(std::span<const std::byte> data);
[[nodiscard]] std::vector<std::byte> multiStringData(WStringView lines, bool& droppedEmpty);

// A string stored with its terminating zero.
[[nodiscard]] std::vector<std::byte> stringData(WStringView text);

}  // namespace zavro::registryfolders
