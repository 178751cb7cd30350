#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zavro::rc {

// The value of a style or id name that scripts use without defining it (WS_CHILD, BS_GROUPBOX,
// IDOK, ...), or nullopt.
[[nodiscard]] std::optional<std::uint32_t> styleName(std::string_view name);

}  // namespace zavro::rc
