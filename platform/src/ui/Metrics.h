#pragma once

#include "platform/ui/Screen.h"

// Sizes of the system's window parts, at the screen's resolution.
namespace zavro::ui::detail {

inline int captionHeight() noexcept {
    return scaled(20);
}
inline int menuBarHeight() noexcept {
    return scaled(22);
}
inline int scrollBarWidth() noexcept {
    return scaled(11);
}
inline int systemFontPixels() noexcept {
    return scaled(11);
}
// A pen moved further than this many pixels from where it went down drags what it took (list
// view items, header buttons).
inline constexpr int kDragThreshold = 3;

}  // namespace zavro::ui::detail
