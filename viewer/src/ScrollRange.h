#pragma once

#include <cstddef>
#include <cstdint>

// Scroll bars hold 16-bit positions: a longer range is divided by a factor (range >> 15) so that
// it fits.
namespace zavro::viewer {

struct ScrollRange {
    std::size_t factor = 1;

    [[nodiscard]] static ScrollRange forRange(std::size_t range) noexcept {
        return {range > 65535 ? range >> 15 : 1};
    }
    [[nodiscard]] int toBar(std::size_t position) const noexcept {
        return static_cast<int>(position / factor);
    }
    [[nodiscard]] std::size_t fromBar(int position) const noexcept {
        return static_cast<std::size_t>(position < 0 ? 0 : position) * factor;
    }
};

}  // namespace zavro::viewer
