#pragma once

#include "platform/base/WString.h"

namespace zavro::core {

// Matches a name against a lower-case pattern, the name lower-cased character by character: "?"
// any one character, "*" any run (consecutive stars count as one).
[[nodiscard]] bool matchesPattern(WStringView pattern, WStringView name) noexcept;

}  // namespace zavro::core
