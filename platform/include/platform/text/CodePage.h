#pragma once

#include <string>
#include <string_view>

#include "platform/base/WString.h"

// The device's single-byte code pages: ANSI (1251, Cyrillic) and OEM (866, Cyrillic DOS). Texts
// that cross into 8-bit data (zip names, FTP commands, REGEDIT4 files) go through these.
namespace zavro::text {

enum class CodePage { Ansi, Oem };

// Decodes 8-bit text. Every byte maps to one UTF-16 code unit.
[[nodiscard]] WString decode(CodePage page, std::string_view bytes);

// Decodes 8-bit text of a single-byte code page given by its number (1250, 1252, 437, ...), as
// documents name theirs; a number the host has no table for decodes as ANSI.
[[nodiscard]] WString decode(int codePage, std::string_view bytes);

// Encodes to 8-bit text; characters the code page cannot hold become '?'.
[[nodiscard]] std::string encode(CodePage page, WStringView text);

// Whether every character of the text exists in the code page.
[[nodiscard]] bool canEncode(CodePage page, WStringView text) noexcept;

}  // namespace zavro::text
