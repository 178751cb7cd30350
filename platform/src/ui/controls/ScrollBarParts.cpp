/*
 * Works out scroll bar geometry, drawing, hit tests and position arithmetic from a bar rectangle,
 * an orientation and a ScrollModel. scrollParts is the one place where arrows, track and thumb are
 * laid out. paintScrollBar, hitScrollBar and ThumbDrag::positionAt each take their parts from it,
 * so what is drawn, what a tap hits and how a drag maps back to a position agree. scrollCodeOf and
 * scrolledPosition turn a hit into a scroll code and a code into a clamped position.
 */
#include "ScrollBarParts.h"

#include <algorithm>

#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

ScrollParts scrollParts(const Rect& bar, bool vertical, const ScrollModel& model) {
    ScrollParts parts;
    const int length = vertical ? bar.height() : bar.width();
    const int thickness = vertical ? bar.width() : bar.height();
    // Each arrow is as long as the bar is thick, but on a short bar it gets half the length:
    // thickness 16 and length 20 give 10-pixel arrows and an empty track.
    const int arrow = std::min(thickness, length / 2);
    if (vertical) {
        parts.up = {bar.left, bar.top, bar.right, bar.top + arrow};
        parts.down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
        parts.track = {bar.left, parts.up.bottom, bar.right, parts.down.top};
    } else {
        parts.up = {bar.left, bar.top, bar.left + arrow, bar.bottom};
        parts.down = {bar.right - arrow, bar.top, bar.right, bar.bottom};
        parts.track = {parts.up.right, bar.top, parts.down.left, bar.bottom};
    }
    const int trackLength = vertical ? parts.track.height() : parts.track.width();
    const int range = model.max - model.min + 1;
    // With no range, nothing to scroll or no track, the thumb stays empty, so none is drawn and
    // taps on the track do nothing.
    if (range <= 0 || model.maxPos() <= model.min || trackLength <= 0)
        return parts;
    // The thumb's share of the track equals the page's share of the range: track 100, page 25 and
    // range 0..99 (100) give 25. With page 0 the thumb is as long as the bar is thick. long long
    // keeps trackLength*page from overflowing.
    int thumbLength =
        model.page ? static_cast<int>(static_cast<long long>(trackLength) * model.page / range)
                   : thickness;
    // The length is then held between a scaled 8 (or the whole track, if that is shorter) and the
    // full track.
    thumbLength = std::clamp(thumbLength, std::min(trackLength, scaled(8)), trackLength);
    const int travel = trackLength - thumbLength;
    // The offset spreads the free travel over min..maxPos: travel 75, pos 30, min 0 and a maxPos
    // of 75 give an offset of 30; the divisor is at least 1.
    const int offset = static_cast<int>(static_cast<long long>(travel) * (model.pos - model.min) /
                                        std::max(1, model.maxPos() - model.min));
    parts.thumb = vertical ? Rect{bar.left, parts.track.top + offset, bar.right,
                                  parts.track.top + offset + thumbLength}
                           : Rect{parts.track.left + offset, bar.top,
                                  parts.track.left + offset + thumbLength, bar.bottom};
    return parts;
}

void paintScrollBar(DeviceContext& dc, const Rect& bar, bool vertical, const ScrollModel& model,
                    bool enabled) {
    const ScrollParts parts = scrollParts(bar, vertical, model);
    dc.fillSolidRect(bar, sysColor(color::ScrollBar));
    const Color ink = sysColor(enabled ? color::WindowText : color::GrayText);
    // Draws the up/left arrow box and then the down/right one, each with a filled triangle whose
    // size s is a quarter of the box's shorter side, but at least 2.
    for (const bool first : {true, false}) {
        const Rect& r = first ? parts.up : parts.down;
        dc.fillSolidRect(r, sysColor(color::ButtonFace));
        dc.frameRect(r, Brush::system(color::ButtonShadow));
        const int cx = r.left + r.width() / 2;
        const int cy = r.top + r.height() / 2;
        const int s = std::max(2, std::min(r.width(), r.height()) / 4);
        dc.selectPen(Pen::null());
        dc.selectBrush(Brush::solid(ink));
        if (vertical) {
            // d is -1 for the first arrow and 1 for the second; it flips the triangle so the tip
            // points up or left for the first box and down or right for the second.
            const int d = first ? -1 : 1;
            const Point tri[] = {
                {cx - s, cy - d * s / 2}, {cx + s, cy - d * s / 2}, {cx, cy + d * s / 2 + d}};
            dc.polygon(tri);
        } else {
            const int d = first ? -1 : 1;
            const Point tri[] = {
                {cx - d * s / 2, cy - s}, {cx - d * s / 2, cy + s}, {cx + d * s / 2 + d, cy}};
            dc.polygon(tri);
        }
    }
    // The thumb is drawn only when it exists and the bar is enabled, so a disabled bar shows
    // arrows with gray triangles and no thumb.
    if (!parts.thumb.empty() && enabled) {
        dc.fillSolidRect(parts.thumb, sysColor(color::ButtonFace));
        dc.frameRect(parts.thumb, Brush::system(color::ButtonShadow));
    }
}

// Arrows are tested before the thumb and so win where they overlap. A track tap before or after
// the thumb pages up or down. Orientation is judged from the track's shape, because no flag is
// passed.
ScrollHit hitScrollBar(const ScrollParts& parts, Point point) {
    if (parts.up.contains(point))
        return ScrollHit::LineUp;
    if (parts.down.contains(point))
        return ScrollHit::LineDown;
    if (parts.thumb.contains(point))
        return ScrollHit::Thumb;
    if (!parts.track.contains(point) || parts.thumb.empty())
        return ScrollHit::None;
    const bool before = parts.track.height() > parts.track.width() ? point.y < parts.thumb.top
                                                                   : point.x < parts.thumb.left;
    return before ? ScrollHit::PageUp : ScrollHit::PageDown;
}

// Maps pen movement since the drag began onto positions: with travel 75 pixels and span 75, a
// 10-pixel move changes the position by 10. travel is at least 1 for a thumb that fills the track,
// and the result is clamped to min..maxPos.
int ThumbDrag::positionAt(Point pen, const Rect& bar, const ScrollModel& model) const {
    const ScrollParts parts = scrollParts(bar, vertical, model);
    const int delta = (vertical ? pen.y : pen.x) - penStart;
    const int trackLength = vertical ? parts.track.height() : parts.track.width();
    const int thumbLength = vertical ? parts.thumb.height() : parts.thumb.width();
    const int travel = std::max(1, trackLength - thumbLength);
    const int span = model.maxPos() - model.min;
    const int pos = posStart + static_cast<int>(static_cast<long long>(delta) * span / travel);
    return std::clamp(pos, model.min, model.maxPos());
}

// Thumb, None and any other hit map to EndScroll.
std::uint16_t scrollCodeOf(ScrollHit hit) noexcept {
    switch (hit) {
        case ScrollHit::LineUp:
            return scrollbar::sb::LineUp;
        case ScrollHit::LineDown:
            return scrollbar::sb::LineDown;
        case ScrollHit::PageUp:
            return scrollbar::sb::PageUp;
        case ScrollHit::PageDown:
            return scrollbar::sb::PageDown;
        default:
            return scrollbar::sb::EndScroll;
    }
}

// The line step comes from the caller. The page step is the model's page, at least 1, so pos 10
// with page 0 and PageUp gives 9. An unknown code leaves the position as it was, though it is
// still clamped.
int scrolledPosition(const ScrollModel& model, std::uint16_t code, int line,
                     int thumbPos) noexcept {
    const int page = std::max(1, static_cast<int>(model.page));
    int pos = model.pos;
    switch (code) {
        case scrollbar::sb::LineUp:
            pos -= line;
            break;
        case scrollbar::sb::LineDown:
            pos += line;
            break;
        case scrollbar::sb::PageUp:
            pos -= page;
            break;
        case scrollbar::sb::PageDown:
            pos += page;
            break;
        case scrollbar::sb::ThumbPosition:
        case scrollbar::sb::ThumbTrack:
            pos = thumbPos;
            break;
        case scrollbar::sb::Top:
            pos = model.min;
            break;
        case scrollbar::sb::Bottom:
            pos = model.maxPos();
            break;
        default:
            break;
    }
    return std::clamp(pos, model.min, model.maxPos());
}

}  // namespace zavro::ui::detail
