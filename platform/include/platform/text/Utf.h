#pragma once

#include <string>
#include <string_view>

#include "platform/base/WString.h"

namespace zavro::text {

// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
[[nodiscard]] std::string toUtf8(WStringView text);

// UTF-8 to UTF-16. Malformed sequences become U+FFFD, one per bad byte.
[[nodiscard]] WString fromUtf8(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
[[nodiscard]] bool isValidUtf8(std::string_view text) noexcept;

}  // namespace zavro::text
