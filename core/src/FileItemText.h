#pragma once

#include <cstdint>
#include <optional>

#include "core/Pidl.h"
#include "platform/base/WString.h"

// The texts of file-system items by text type.
namespace zavro::core {

// The text of a type; nothing for an unknown type.
[[nodiscard]] std::optional<WString> fileItemText(const Pidl& item, std::uint32_t type);

// The text a null buffer asks for: a pointer into the item for the stored name, the display name
// (extension included), the type name and the extension; null for every other type.
[[nodiscard]] const char16_t* fileItemTextPointer(const Pidl& item, std::uint32_t type) noexcept;

// The full path: full-path items give their stored name; others the parent's path and the name.
[[nodiscard]] WString fullPathText(const Pidl& item);

// Copies a text into a caller's buffer (cut, always terminated); the buffer, or null for none.
const char16_t* copyText(const std::optional<WString>& text, char16_t* buffer,
                         std::uint32_t size) noexcept;

}  // namespace zavro::core
