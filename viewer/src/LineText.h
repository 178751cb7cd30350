#pragma once

#include <cstddef>
#include <span>

#include "platform/base/WString.h"

// The characters the text views draw for one line of the file.
namespace zavro::viewer {

// Hex view: bytes a line, and the characters of a full line.
inline constexpr std::size_t kHexBytesPerLine = 4;
inline constexpr std::size_t kHexLineLength = 30;

// Spaces a tab stands for, wherever it stands (no tab stops).
inline constexpr std::size_t kTabBlanks = 8;

// The character drawn for bytes that have no glyph (controls): byte 0x90 of the code page.
[[nodiscard]] char16_t placeholderChar() noexcept;

// Text views: a tab becomes kTabBlanks blanks, CR is dropped, other controls show the
// placeholder; single bytes go through the ANSI code page, UTF-16 units are taken as they are.
[[nodiscard]] WString ansiLineText(std::span<const std::byte> line);
[[nodiscard]] WString unicodeLineText(std::span<const std::byte> line);

// Fixed-length view: bytes 32 and above, CR and LF through the code page, others the placeholder.
[[nodiscard]] WString binaryLineText(std::span<const std::byte> line);

// Hex view: "%08x: ", the bytes as "xx " (three blanks past the end of the file), "  | " and
// the bytes as characters, controls as the placeholder.
[[nodiscard]] WString hexLineText(std::span<const std::byte> file, std::size_t line);

}  // namespace zavro::viewer
