#pragma once

#include <cstdint>

#include "platform/base/WString.h"

namespace zavro::support {

// The language the deliverable's texts are shown in (16-bit language identifier).
inline constexpr std::uint16_t kDefaultLanguage = 1033;

[[nodiscard]] std::uint16_t currentLanguage() noexcept;

}  // namespace zavro::support
