#pragma once

#include <cstdint>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/ScrollBar.h"

// The parts of a scroll bar (arrows, track, thumb), shared by the scroll bar class and the
// controls that draw their own (list box, multi-line edit).
namespace zavro::ui::detail {

struct ScrollModel {
    int min = 0;
    int max = 100;
    unsigned page = 0;
    int pos = 0;

    [[nodiscard]] int maxPos() const noexcept {
        return page ? std::max(min, max - static_cast<int>(page) + 1) : max;
    }
    void clamp() noexcept { pos = std::clamp(pos, min, maxPos()); }
};

struct ScrollParts {
    Rect up;
    Rect down;
    Rect track;  // between the arrows
    Rect thumb;
};

enum class ScrollHit { None, LineUp, LineDown, PageUp, PageDown, Thumb };

[[nodiscard]] ScrollParts scrollParts(const Rect& bar, bool vertical, const ScrollModel& model);
void paintScrollBar(DeviceContext& dc, const Rect& bar, bool vertical, const ScrollModel& model,
                    bool enabled);
[[nodiscard]] ScrollHit hitScrollBar(const ScrollParts& parts, Point point);

// A thumb taken by the pen. Every move places it from where the pen took it, not from its last
// place, so rounding never accumulates and a pen brought back puts the position back.
struct ThumbDrag {
    bool active = false;
    bool vertical = true;
    int penStart = 0;  // the pen's coordinate along the bar when it took the thumb
    int posStart = 0;  // the position then

    void begin(bool alongY, Point pen, int pos) noexcept {
        active = true;
        vertical = alongY;
        penStart = alongY ? pen.y : pen.x;
        posStart = pos;
    }
    // The position for the pen at `pen` on the bar drawn in `bar` for `model`, clamped.
    [[nodiscard]] int positionAt(Point pen, const Rect& bar, const ScrollModel& model) const;
};
// The scroll code of a hit (the thumb has none).
[[nodiscard]] std::uint16_t scrollCodeOf(ScrollHit hit) noexcept;

// Applies a scroll code to a position (line and page steps), clamped.
[[nodiscard]] int scrolledPosition(const ScrollModel& model, std::uint16_t code, int line,
                                   int thumbPos) noexcept;

}  // namespace zavro::ui::detail
