#pragma once

#include <string>
#include <string_view>

#include "platform/base/WString.h"
#include "platform/text/CodePage.h"

// Entry names: single-byte text in the chosen code page with "/" separators inside the archive,
// or UTF-8 where general-purpose flag bit 11 says so; wide text with "\" outside.
namespace zavro::zip {

inline constexpr std::size_t kMaxNameLength = 260;

[[nodiscard]] WString decodeEntryName(std::string_view raw, bool utf8, text::CodePage page);

// Encodes a name for storing. A name the code page cannot hold is stored as UTF-8 and utf8 is
// set, so that no character turns into "?".
[[nodiscard]] std::string encodeEntryName(WStringView name, text::CodePage page, bool& utf8);

// Whether a converted name stays inside the folder it is extracted to: no leading separator,
// no drive, no ".." component.
[[nodiscard]] bool isSafeEntryName(WStringView name) noexcept;

}  // namespace zavro::zip
