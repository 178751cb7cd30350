/*
 * Works out where a pixel-scrolled view should start after a scroll-bar code or a key, and writes
 * a pixel extent back into a scroll bar. verticalScrollCode turns a key into a scroll-bar code,
 * and scrolledPosition turns that code into a new first pixel. That position is not clamped;
 * setBarExtent clamps it to what the content allows, sets the bar to match and returns the value
 * the view should use.
 */
#include "PixelScroll.h"

#include <algorithm>

#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Window.h"

namespace zavro::ui::detail {

std::optional<int> scrolledPosition(std::uint16_t code, const PixelExtent& extent,
                                    WindowHandle bar) noexcept {
    switch (code) {
        case scrollbar::sb::LineUp:
            return extent.position - extent.line;
        case scrollbar::sb::LineDown:
            return extent.position + extent.line;
        case scrollbar::sb::PageUp:
            return extent.position - extent.page;
        case scrollbar::sb::PageDown:
            return extent.position + extent.page;
        case scrollbar::sb::Top:
            return 0;
        case scrollbar::sb::Bottom:
            // Bottom asks for the full content height, and setBarExtent clamps it: with total 1000
            // and page 300 this gives 1000, which is cut to 700.
            return extent.total;
        case scrollbar::sb::ThumbTrack:
        // These codes carry no position of their own here, so the bar is asked for the thumb's
        // track position.
        case scrollbar::sb::ThumbPosition: {
            scrollbar::ScrollInfo info;
            info.mask = scrollbar::sif::TrackPos;
            sendMessage(bar, scrollbar::msg::GetScrollInfo, 0, reinterpret_cast<LParam>(&info));
            return info.trackPos;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::uint16_t> verticalScrollCode(std::uint32_t key) noexcept {
    switch (key) {
        case vk::Up:
            return scrollbar::sb::LineUp;
        case vk::Down:
            return scrollbar::sb::LineDown;
        case vk::Prior:
            return scrollbar::sb::PageUp;
        case vk::Next:
            return scrollbar::sb::PageDown;
        case vk::Home:
            return scrollbar::sb::Top;
        case vk::End:
            return scrollbar::sb::Bottom;
        default:
            return std::nullopt;
    }
}

int setBarExtent(WindowHandle bar, PixelExtent extent) noexcept {
    // The position is kept in 0..total-page; content shorter than the view (total 200, page 300)
    // gives an upper bound of max(0, -100) = 0, so the view stays at its top.
    extent.position = std::clamp(extent.position, 0, std::max(0, extent.total - extent.page));
    scrollbar::ScrollInfo info;
    info.mask = scrollbar::sif::Range | scrollbar::sif::Page | scrollbar::sif::Pos;
    // max is the last pixel index, so the range covers total pixels; empty content gives a range
    // of 0..0 rather than a negative maximum.
    info.max = std::max(0, extent.total - 1);
    // The page given to the bar is at least 1, even for a view with no height yet.
    info.page = static_cast<unsigned>(std::max(1, extent.page));
    info.pos = extent.position;
    // wParam 1 asks for a redraw; the scroll bar control in ScrollBar.cpp invalidates itself when
    // wParam is nonzero.
    sendMessage(bar, scrollbar::msg::SetScrollInfo, 1, reinterpret_cast<LParam>(&info));
    return extent.position;
}

}  // namespace zavro::ui::detail
