#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Types.h"

// Scrolling of views that scroll by pixels (the HTML and rich-ink controls): what a scroll-bar
// code or a key does to the first visible pixel.
namespace zavro::ui::detail {

struct PixelExtent {
    int position = 0;  // the first pixel in view
    int page = 0;      // pixels in view
    int total = 0;     // pixels of the content
    int line = 16;     // pixels of one step
};

// The new position for a scroll-bar code (reading the thumb's place from the bar), unclamped;
// nullopt for codes that do not move.
[[nodiscard]] std::optional<int> scrolledPosition(std::uint16_t code, const PixelExtent& extent,
                                                  WindowHandle bar) noexcept;
// The scroll-bar code of a key that scrolls a view up or down, if it is one.
[[nodiscard]] std::optional<std::uint16_t> verticalScrollCode(std::uint32_t key) noexcept;
// Sets the bar to the extent, the position clamped, and returns that position.
int setBarExtent(WindowHandle bar, PixelExtent extent) noexcept;

}  // namespace zavro::ui::detail
