/*
 * Window procedure of the scroll bar control. It keeps a ScrollModel for each window, draws it
 * with paintScrollBar, and turns pen taps and thumb drags into VScroll or HScroll messages for the
 * notify target. The state is made on Create; messages that arrive before it exists go to
 * defWindowProc. A thumb drag runs from LButtonDown on the thumb, with the pen captured, through
 * MouseMove (ThumbTrack) to LButtonUp (ThumbPosition, then EndScroll). The model's position is not
 * changed by the drag itself, only by SetPos, SetRange or SetScrollInfo, and each of these clamps
 * the model.
 */
#include "platform/ui/ScrollBar.h"

#include "ControlSupport.h"
#include "ScrollBarParts.h"

namespace zavro::ui::detail {

namespace {

using scrollbar::ScrollInfo;
namespace sb = scrollbar::sb;

struct ScrollBarState final : WindowState {
    ScrollModel model;
    ThumbDrag thumb;
    int trackPos = 0;  // where the dragged thumb is, told to the target until the pen lifts
};

bool isVertical(WindowHandle w) {
    // Orientation is read from the window style on every call, so a style change takes effect at
    // once.
    return (getWindowLong(w, wl::Style) & scrollbar::style::Vertical) != 0;
}

// The message goes out only if the target is a live window. The position is packed with the code
// into wParam as unsigned, and lParam carries this bar's handle so the target can tell which bar
// sent it.
void tell(WindowHandle w, std::uint16_t code, int pos) {
    const WindowHandle target = notifyTarget(w);
    if (isWindow(target))
        sendMessage(target, isVertical(w) ? msg::VScroll : msg::HScroll,
                    makeWParam(code, static_cast<unsigned>(pos)), static_cast<LParam>(w));
}

LResult scrollBarProc(WindowHandle w, std::uint32_t message, WParam wParam,
                      LParam lParam) noexcept {
    auto* state = stateOf<ScrollBarState>(w);
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<ScrollBarState>());
        return 0;
    }
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    auto& s = *state;
    const bool vertical = isVertical(w);
    switch (message) {
        case msg::Paint: {
            PaintScope paint(w);
            paintScrollBar(paint.dc(), clientRect(w), vertical, s.model, isEnabled(w));
            return 0;
        }
        case msg::EraseBackground:
            return 1;
        case msg::LButtonDown: {
            const Point p = pointFromLParam(lParam);
            const ScrollParts parts = scrollParts(clientRect(w), vertical, s.model);
            const ScrollHit hit = hitScrollBar(parts, p);
            // A tap outside every part, including a bar with no thumb and a tap on its track, does
            // nothing.
            if (hit == ScrollHit::None)
                return 0;
            if (hit == ScrollHit::Thumb) {
                // The drag records the starting pen point and position, so each later move is
                // mapped as an offset from there.
                s.thumb.begin(vertical, p, s.model.pos);
                s.trackPos = s.model.pos;
                setCapture(w);
                return 0;
            }
            // An arrow or track tap gives one step, the code followed at once by EndScroll;
            // holding the pen down does not repeat it.
            tell(w, scrollCodeOf(hit), 0);
            tell(w, sb::EndScroll, 0);
            return 0;
        }
        case msg::MouseMove:
            if (s.thumb.active) {
                // Only trackPos moves during the drag; model.pos and the drawn thumb stay where
                // they were until someone sets the position.
                s.trackPos = s.thumb.positionAt(pointFromLParam(lParam), clientRect(w), s.model);
                tell(w, sb::ThumbTrack, s.trackPos);
            }
            return 0;
        case msg::LButtonUp:
            if (s.thumb.active) {
                s.thumb.active = false;
                releaseCapture();
                tell(w, sb::ThumbPosition, s.trackPos);
                tell(w, sb::EndScroll, 0);
            }
            return 0;
        case msg::CaptureChanged:
            // Losing capture ends the drag without sending ThumbPosition or EndScroll, so the
            // target keeps whatever the last ThumbTrack told it.
            s.thumb.active = false;
            return 0;
        case scrollbar::msg::SetPos: {
            const int old = s.model.pos;
            // wParam is read through a signed type so a negative position keeps its sign; a
            // nonzero lParam asks for a redraw, and the old position is returned.
            s.model.pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
            s.model.clamp();
            if (lParam)
                invalidateRect(w, nullptr, true);
            return old;
        }
        case scrollbar::msg::GetPos:
            return s.model.pos;
        case scrollbar::msg::SetRange:
            // A new range always redraws, and the position that results after clamping is
            // returned.
            s.model.min = static_cast<int>(static_cast<std::intptr_t>(wParam));
            s.model.max = static_cast<int>(lParam);
            s.model.clamp();
            invalidateRect(w, nullptr, true);
            return s.model.pos;
        case scrollbar::msg::GetRange:
            // Either out-pointer may be null; only those given are filled.
            if (auto* min = reinterpret_cast<int*>(wParam))
                *min = s.model.min;
            if (auto* max = fromLParam<int>(lParam))
                *max = s.model.max;
            return 0;
        case scrollbar::msg::SetScrollInfo: {
            const auto* info = fromLParam<const ScrollInfo>(lParam);
            if (!info)
                return s.model.pos;
            if (info->mask & scrollbar::sif::Range) {
                s.model.min = info->min;
                s.model.max = info->max;
            }
            if (info->mask & scrollbar::sif::Page)
                s.model.page = info->page;
            if (info->mask & scrollbar::sif::Pos)
                s.model.pos = info->pos;
            // Only the fields named in mask change, and clamp then fits pos to the new range and
            // page.
            s.model.clamp();
            if (wParam)
                invalidateRect(w, nullptr, true);
            return s.model.pos;
        }
        case scrollbar::msg::GetScrollInfo: {
            auto* info = fromLParam<ScrollInfo>(lParam);
            if (!info)
                return 0;
            if (info->mask & scrollbar::sif::Range) {
                info->min = s.model.min;
                info->max = s.model.max;
            }
            if (info->mask & scrollbar::sif::Page)
                info->page = s.model.page;
            if (info->mask & scrollbar::sif::Pos)
                info->pos = s.model.pos;
            if (info->mask & scrollbar::sif::TrackPos)
                info->trackPos = s.thumb.active ? s.trackPos : s.model.pos;
            return 1;
        }
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc scrollBarWindowProc() {
    return scrollBarProc;
}

}  // namespace zavro::ui::detail
