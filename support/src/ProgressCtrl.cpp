/*
 * Implements the "ZProgressCtrl" window: a framed bar filled in navy to the position's share of
 * its range, with the percentage centred in white. Its state (range 0 to 100, position 0) is
 * attached at the create message, and any message that arrives before it goes to the default
 * procedure. SetPos, StepIt and SetRange keep the position clamped into the range and repaint only
 * on a change; GetRange and GetPos read the values back.
 */
#include <algorithm>

#include "SupportClasses.h"
#include "platform/text/Format.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Window.h"
#include "support/WindowClasses.h"

namespace zavro::support::detail {

namespace {

using namespace ui;

struct ProgressState final : WindowState {
    std::int32_t min = 0;
    std::int32_t max = 100;
    std::int32_t pos = 0;
};

// The filled fraction in parts of `scale`; 0 for an empty range. 64-bit, so wide ranges and
// wide windows cannot overflow.
int fraction(const ProgressState& s, int scale) {
    // Example: min 0, max 200, pos 50 and scale 100 give 100*50/200 = 25; a position below min
    // counts as 0 and one above max as full.
    if (s.max <= s.min)
        return 0;
    const long long done = std::clamp<long long>(static_cast<long long>(s.pos) - s.min, 0,
                                                 static_cast<long long>(s.max) - s.min);
    return static_cast<int>(static_cast<long long>(scale) * done /
                            (static_cast<long long>(s.max) - s.min));
}

void paint(WindowHandle w, const ProgressState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    const Rect r = clientRect(w);
    dc.frameRect(r, Brush::solid(rgb(0, 0, 0)));
    dc.frameRect(r.inflate(-1, -1), Brush::solid(rgb(192, 192, 192)));
    const Rect inside = r.inflate(-2, -2);
    // The inner width leaves out the two 1-pixel frames on each side, so a 104-pixel client fills
    // up to 100 pixels.
    const int filled = fraction(s, std::max(0, r.width() - 4));
    dc.fillSolidRect({inside.left, inside.top, inside.left + filled, inside.bottom},
                     rgb(0, 0, 128));
    dc.fillSolidRect({inside.left + filled, inside.top, inside.right, inside.bottom}, kLightGray);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(rgb(255, 255, 255));
    Rect text = r;
    dc.drawText(text::format(u"%d%%", fraction(s, 100)), text,
                dt::Center | dt::VCenter | dt::SingleLine | dt::NoPrefix);
}

void store(WindowHandle w, ProgressState& s, long long position) {
    const auto clamped =
        static_cast<std::int32_t>(std::clamp<long long>(position, s.min, std::max(s.min, s.max)));
    if (clamped != s.pos) {
        s.pos = clamped;
        invalidateRect(w, nullptr, false);
    }
}

LResult progressProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* s = stateOf<ProgressState>(w);
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<ProgressState>());
        return 0;
    }
    if (!s)
        return defWindowProc(w, message, wParam, lParam);
    switch (message) {
        case msg::Paint:
            paint(w, *s);
            return 0;
        case msg::EraseBackground:
            return 1;
        case progress::SetPos: {
            const std::int32_t previous = s->pos;
            const auto value = static_cast<std::int32_t>(wParam);
            // With lParam 1 the value is added to the position in 64 bits, so 2147483647 plus 1 is
            // clamped rather than wrapped; the answer is the old position.
            store(w, *s, lParam == progress::kAdd ? static_cast<long long>(s->pos) + value : value);
            return previous;
        }
        case progress::StepIt: {
            const std::int32_t previous = s->pos;
            store(w, *s, static_cast<long long>(s->pos) + 1);
            // This repaints even when store found the position already at the maximum and left it
            // unchanged.
            invalidateRect(w, nullptr, false);
            return previous;
        }
        case progress::SetRange: {
            const auto low = static_cast<std::int32_t>(wParam);
            const auto high = static_cast<std::int32_t>(lParam);
            // The position restarts at the minimum: a position of 0 outside a range that does
            // not hold 0 would draw a bar running backwards.
            const std::int32_t start = std::clamp<std::int32_t>(0, low, std::max(low, high));
            // The start is 0 clamped into the range: 10..50 gives 10 and -10..10 gives 0. An
            // identical range with the position already at its start returns without a repaint.
            if (low == s->min && high == s->max && s->pos == start)
                return 0;
            s->min = low;
            s->max = high;
            s->pos = start;
            invalidateRect(w, nullptr, false);
            return 0;
        }
        case progress::GetRange:
            if (auto* range = fromLParam<ProgressRange>(lParam))
                *range = {s->min, s->max};
            // The answer is min when wParam is non-zero and max otherwise; the struct is filled
            // only when lParam carries one.
            return wParam ? s->min : s->max;
        case progress::GetPos:
            return s->pos;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

ui::WindowProc progressWindowProc() {
    return progressProc;
}

}  // namespace zavro::support::detail
