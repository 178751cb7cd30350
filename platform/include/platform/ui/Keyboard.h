#pragma once

#include <cstdint>

namespace zavro::ui {

// Whether a key (vk::Shift, vk::Control, ...) is held, as of the key messages taken so far.
[[nodiscard]] bool isKeyDown(std::uint32_t virtualKey) noexcept;

}  // namespace zavro::ui
