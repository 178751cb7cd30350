/*
 * Implements a slider control as a window procedure over a per-window TrackbarState that holds the
 * range, the position, the line and page steps, and whether the thumb is being dragged. travel()
 * gives the channel the thumb's centre moves along. centreOf maps a position onto that channel and
 * positionAt maps a pen point back, so painting and hit testing agree. Keys, page clicks and drags
 * all move through moveTo, which clamps, repaints and reports to the notify target with a scroll
 * code. Key presses, page clicks and drag releases then send EndScroll. Messages that set state
 * change it directly and send nothing.
 */
#include "platform/ui/Trackbar.h"

#include <algorithm>

#include "ControlSupport.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"

namespace zavro::ui::detail {

namespace {

namespace sb = scrollbar::sb;

// Created on Create with a 0..100 range, line step 1 and page step 20. tracking is true from a
// press on the thumb until the release or a loss of capture, and it turns on the thumb's
// highlight.
struct TrackbarState final : WindowState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    bool tracking = false;
};

bool isVertical(WindowHandle w) {
    return (getWindowLong(w, wl::Style) & trackbar::style::Vertical) != 0;
}

int thumbLength() {
    return scaled(10);
}

// The channel the thumb's centre travels along.
std::pair<int, int> travel(WindowHandle w) {
    const Rect r = clientRect(w);
    // Each end is inset by half a thumb plus a margin, so the whole thumb stays inside the client
    // area at both ends of the range.
    const int half = thumbLength() / 2 + scaled(2);
    return isVertical(w) ? std::pair{r.top + half, r.bottom - half}
                         : std::pair{r.left + half, r.right - half};
}

// Maps position to pixel linearly. With from=10, to=110, a range of 0..100 and pos=25, the centre
// is 10 + 100*25/100 = 35. The product is done in 64 bits, and an empty or inverted range puts the
// thumb at the start.
int centreOf(WindowHandle w, const TrackbarState& s) {
    const auto [from, to] = travel(w);
    if (s.max <= s.min)
        return from;
    return from +
           static_cast<int>(static_cast<long long>(to - from) * (s.pos - s.min) / (s.max - s.min));
}

// The inverse of centreOf, rounded to the nearest value by adding half the channel length before
// dividing. With from=10, to=110 and a range of 0..100, a pen at x=60 gives (50*100 + 50)/100 =
// 50. Points outside the channel clamp to the range.
int positionAt(WindowHandle w, const TrackbarState& s, Point p) {
    const auto [from, to] = travel(w);
    const int at = isVertical(w) ? p.y : p.x;
    if (to <= from)
        return s.min;
    const long long span = s.max - s.min;
    const int pos =
        s.min + static_cast<int>((static_cast<long long>(at - from) * span + (to - from) / 2) /
                                 (to - from));
    return std::clamp(pos, s.min, s.max);
}

// Sends a vertical or horizontal scroll message to match the orientation, with the code and
// position packed into wParam and the trackbar's own handle in lParam. Nothing is sent when the
// target isn't a window.
void tell(WindowHandle w, std::uint16_t code, int pos) {
    const WindowHandle target = notifyTarget(w);
    if (isWindow(target))
        sendMessage(target, isVertical(w) ? msg::VScroll : msg::HScroll,
                    makeWParam(code, static_cast<unsigned>(pos)), static_cast<LParam>(w));
}

// Repaints only on a real change, but still reports an unchanged position: for example, Home at
// min still sends Top.
void moveTo(WindowHandle w, TrackbarState& s, int pos, std::uint16_t code) {
    pos = std::clamp(pos, s.min, s.max);
    if (pos != s.pos) {
        s.pos = pos;
        invalidateRect(w, nullptr, true);
    }
    tell(w, code, pos);
}

// Fills the background through the control-colour hook, then draws the groove over the travel
// channel and the thumb at centreOf, capped at 20 scaled units deep.
void paint(WindowHandle w, TrackbarState& s) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    const Rect r = clientRect(w);
    dc.fillRect(r, controlBackground(w, dc, msg::CtlColorStatic, Brush::system(color::Static)));
    const bool vertical = isVertical(w);
    const auto [from, to] = travel(w);
    const int mid = vertical ? r.left + r.width() / 2 : r.top + r.height() / 2;
    const int channel = std::max(2, scaled(2));
    const Rect groove = vertical ? Rect{mid - channel, from, mid + channel, to}
                                 : Rect{from, mid - channel, to, mid + channel};
    dc.fillSolidRect(groove, sysColor(color::Window));
    dc.frameRect(groove, Brush::system(color::ButtonShadow));
    const int centre = centreOf(w, s);
    const int half = thumbLength() / 2;
    const int depth = std::min(vertical ? r.width() : r.height(), scaled(20)) / 2;
    const Rect thumb = vertical ? Rect{mid - depth, centre - half, mid + depth, centre + half}
                                : Rect{centre - half, mid - depth, centre + half, mid + depth};
    dc.fillSolidRect(thumb, sysColor(s.tracking ? color::Highlight : color::ButtonFace));
    dc.frameRect(thumb, Brush::system(isEnabled(w) ? color::WindowFrame : color::GrayText));
    if (getFocus() == w)
        dc.drawFocusRect(r);
}

LResult trackbarProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<TrackbarState>(w);
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<TrackbarState>());
        return 0;
    }
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    auto& s = *state;
    switch (message) {
        case msg::Paint:
            paint(w, s);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::GetDialogCode:
            return dlgc::WantArrows;
        case msg::SetFocus:
        case msg::KillFocus:
            invalidateRect(w, nullptr, true);
            return 0;
        case msg::LButtonDown: {
            setFocus(w);
            const Point p = pointFromLParam(lParam);
            const int centre = centreOf(w, s);
            const int at = isVertical(w) ? p.y : p.x;
            // A press within half a thumb plus a margin of the centre starts a drag and captures
            // the pen, so moves and the release arrive even outside the control. A press elsewhere
            // pages toward it: with page 20 at pos 50, a press before the thumb moves to 30 and
            // reports PageUp, then EndScroll.
            if (std::abs(at - centre) <= thumbLength() / 2 + scaled(2)) {
                s.tracking = true;
                setCapture(w);
                invalidateRect(w, nullptr, true);
            } else {
                moveTo(w, s, s.pos + (at < centre ? -s.page : s.page),
                       at < centre ? sb::PageUp : sb::PageDown);
                tell(w, sb::EndScroll, s.pos);
            }
            return 0;
        }
        case msg::MouseMove:
            if (s.tracking)
                moveTo(w, s, positionAt(w, s, pointFromLParam(lParam)), sb::ThumbTrack);
            return 0;
        case msg::LButtonUp:
            if (s.tracking) {
                s.tracking = false;
                releaseCapture();
                // The release reports ThumbPosition, where moves report ThumbTrack, and EndScroll
                // then closes the drag.
                moveTo(w, s, positionAt(w, s, pointFromLParam(lParam)), sb::ThumbPosition);
                tell(w, sb::EndScroll, s.pos);
            }
            return 0;
        // When capture is lost, the drag ends without moving or reporting.
        case msg::CaptureChanged:
            if (s.tracking) {
                s.tracking = false;
                invalidateRect(w, nullptr, true);
            }
            return 0;
        case msg::KeyDown: {
            // Keys that aren't handled return early, so they send no EndScroll.
            switch (wParam) {
                case vk::Left:
                case vk::Up:
                    moveTo(w, s, s.pos - s.line, sb::LineUp);
                    break;
                case vk::Right:
                case vk::Down:
                    moveTo(w, s, s.pos + s.line, sb::LineDown);
                    break;
                case vk::Prior:
                    moveTo(w, s, s.pos - s.page, sb::PageUp);
                    break;
                case vk::Next:
                    moveTo(w, s, s.pos + s.page, sb::PageDown);
                    break;
                case vk::Home:
                    moveTo(w, s, s.min, sb::Top);
                    break;
                case vk::End:
                    moveTo(w, s, s.max, sb::Bottom);
                    break;
                default:
                    return 0;
            }
            tell(w, sb::EndScroll, s.pos);
            return 0;
        }
        case trackbar::msg::GetPos:
            return s.pos;
        case trackbar::msg::GetRangeMin:
            return s.min;
        case trackbar::msg::GetRangeMax:
            return s.max;
        // Sets the position without any notification; a nonzero wParam asks for a repaint.
        case trackbar::msg::SetPos:
            s.pos = std::clamp(static_cast<int>(lParam), s.min, s.max);
            if (wParam)
                invalidateRect(w, nullptr, true);
            return 0;
        case trackbar::msg::SetRange:
            // The range arrives as two signed 16-bit halves of lParam: min in the low half, max in
            // the high half. The upper bound max(min, max) keeps the clamp valid, so an inverted
            // range puts the position at min.
            s.min = static_cast<std::int16_t>(loWord(static_cast<WParam>(lParam)));
            s.max = static_cast<std::int16_t>(hiWord(static_cast<WParam>(lParam)));
            s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
            if (wParam)
                invalidateRect(w, nullptr, true);
            return 0;
        case trackbar::msg::SetRangeMin:
        case trackbar::msg::SetRangeMax:
            (message == trackbar::msg::SetRangeMin ? s.min : s.max) = static_cast<int>(lParam);
            s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
            if (wParam)
                invalidateRect(w, nullptr, true);
            return 0;
        case trackbar::msg::SetPageSize:
            // Returns the previous value; the new one applies from the next key press or page
            // click.
            return std::exchange(s.page, static_cast<int>(lParam));
        case trackbar::msg::GetPageSize:
            return s.page;
        case trackbar::msg::SetLineSize:
            return std::exchange(s.line, static_cast<int>(lParam));
        case trackbar::msg::GetLineSize:
            return s.line;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc trackbarWindowProc() {
    return trackbarProc;
}

}  // namespace zavro::ui::detail
