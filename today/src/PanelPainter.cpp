/*
 * Draws one panel element into a device context. paintElement takes the skin's layout and image
 * strip for the element's kind, then draws in this order: the selection fill, a separator line or
 * the strip frame chosen by frameForLevel, the file icon, and the level bar. The level bar goes
 * through paintIndicator, which uses filledLength to split the indicator bitmap into a full part
 * and an empty part. Status and label text are drawn next on a transparent background, and the
 * selection frame comes last so it sits on top. Every skin position is an offset from the
 * element's rectangle.
 */
#include "PanelPainter.h"

#include <algorithm>

#include "PanelLayout.h"
#include "platform/ui/Gdi.h"

namespace zavro::today {

namespace {

void paintIndicator(ui::DeviceContext& dc, const ui::Bitmap& indicator, ui::Point at, int level,
                    const Skin& skin) {
    // The indicator bitmap holds two images side by side: the full look in its left half and the
    // empty look in its right half, so each part is copied from its own half.
    const int half = indicator.width() / 2;
    const int height = indicator.height();
    if (half <= 0 || height <= 0)
        return;
    const bool vertical = skin.indicatorVert;
    const int length = vertical ? height : half;
    // A negative level is treated as 0, so the bar shows empty.
    const int full = filledLength(length, std::max(level, 0), skin.indicatorStates);
    // Order 1 fills from the left (or the bottom when vertical); any other order from the
    // opposite end.
    const bool fromStart = skin.indicatorOrder == 1;
    const ui::Rect whole{0, 0, half, height};
    ui::Rect fullPart = whole;
    ui::Rect emptyPart = whole;
    if (vertical) {
        const bool fromBottom = fromStart;
        // Vertical example: with height 20 and full 5 filling from the bottom, the full part spans
        // rows 15 to 20 and the empty part spans rows 0 to 15.
        fullPart.top = fromBottom ? height - full : 0;
        fullPart.bottom = fromBottom ? height : full;
        emptyPart.top = fromBottom ? 0 : full;
        emptyPart.bottom = fromBottom ? height - full : height;
    } else {
        // Horizontal example: with half 40 and full 10, filling from the start gives full 0..10
        // and empty 10..40; filling from the other end gives full 30..40 and empty 0..30.
        fullPart.left = fromStart ? 0 : half - full;
        fullPart.right = fromStart ? full : half;
        emptyPart.left = fromStart ? full : 0;
        emptyPart.right = fromStart ? half : half - full;
    }
    // The empty part is copied from the same rectangle shifted by half into the right-hand image.
    // Empty rectangles are skipped, so at level 0 or 100 only one blit happens.
    if (!emptyPart.empty())
        dc.drawBitmap(indicator, emptyPart.offset(at.x, at.y), emptyPart.offset(half, 0));
    if (!fullPart.empty())
        dc.drawBitmap(indicator, fullPart.offset(at.x, at.y), fullPart);
}

}  // namespace

int frameForLevel(int frames, int level) noexcept {
    if (frames <= 1 || level <= 0)
        return 0;
    // Example: 5 frames at level 50 give 250 / 100 = frame 2; level 100 gives 5, which is capped
    // to frame 4; levels of 0 or below give frame 0.
    return std::min(frames - 1, frames * level / 100);
}

int filledLength(int length, int level, int states) noexcept {
    const int steps = std::max(states, 1);
    // Rounds to the nearest step. With 4 states at level 30, (120 + 50) / 100 gives 1 step, so a
    // length of 40 fills 10 pixels. States of 0 or fewer count as 1, so the bar is all or nothing:
    // level 49 fills nothing and level 50 fills it.
    const int step = std::min(steps, (std::clamp(level, 0, 100) * steps + 50) / 100);
    return length * step / steps;
}

void paintElement(ui::DeviceContext& dc, const PanelElement& element, const LoadedSkin& skin,
                  const PanelColors& colors, bool selected) {
    const ElementSkin& layout = skin.skin().element(element.kind);
    const ui::Rect& box = element.rect;
    // The selection is a highlight behind the element, so that the highlighted-text colour
    // reads on it whatever the background.
    if (selected)
        dc.fillSolidRect(box, colors.highlight);
    const ElementImages& images = skin.images(element.kind);
    // The charge strip is used only while charging and only when the skin loaded one; otherwise
    // the normal strip is used.
    const ui::Bitmap& strip =
        element.charging && images.charge.valid() ? images.charge : images.normal;
    if (element.separator) {
        // A separator is a one-pixel vertical line in the text colour at the box centre, inset 2
        // pixels top and bottom; no picture is drawn for it.
        const int x = box.left + box.width() / 2;
        dc.fillSolidRect({x, box.top + 2, x + 1, box.bottom - 2}, colors.text);
    } else if (strip.valid()) {
        // The strip holds numStates frames of equal width side by side, and the level picks which
        // frame's slice is copied to the icon position.
        const int frameWidth = strip.width() / layout.numStates;
        const int frame = frameForLevel(layout.numStates, element.level);
        const ui::Rect source =
            ui::Rect::fromSize(frame * frameWidth, 0, frameWidth, strip.height());
        dc.drawBitmap(strip,
                      ui::Rect::fromSize(box.left + layout.iconPos.x, box.top + layout.iconPos.y,
                                         frameWidth, strip.height()),
                      source);
    }
    // A negative file icon x means this skin shows no file icon. The whole icon bitmap is scaled
    // to fileIconSize.
    if (element.icon.valid() && layout.fileIconPos.x >= 0) {
        const ui::Size size = fileIconSize(element, layout);
        dc.drawBitmap(element.icon,
                      ui::Rect::fromSize(box.left + layout.fileIconPos.x,
                                         box.top + layout.fileIconPos.y, size.cx, size.cy),
                      {0, 0, element.icon.width(), element.icon.height()});
    }
    // A negative element level means the element has no level, and a negative indicator x means
    // the skin places no bar; either one skips the indicator.
    if (skin.indicator().valid() && layout.indicatorPos.x >= 0 && element.level >= 0)
        paintIndicator(dc, skin.indicator(),
                       {box.left + layout.indicatorPos.x, box.top + layout.indicatorPos.y},
                       element.level, skin.skin());

    dc.setBackgroundMode(ui::BackgroundMode::Transparent);
    const Skin& s = skin.skin();
    if (!layout.statusRect.empty() && !element.status.empty()) {
        dc.selectFont(skin.statusFont(element.kind));
        // The colour falls back from the element's own status colour, to the skin-wide one, to the
        // home screen's text colour; selection overrides all three.
        dc.setTextColor(selected
                            ? colors.highlightedText
                            : layout.statusColor.value_or(s.statusColor.value_or(colors.text)));
        ui::Rect rect = layout.statusRect.offset(box.left, box.top);
        dc.drawText(element.status, rect,
                    layout.statusAlign | ui::dt::SingleLine | ui::dt::NoPrefix);
    }
    // The label is drawn only when its rectangle has a positive right edge. Unlike the status
    // text, it is cut with an ellipsis when too long.
    if (layout.labelRect.right > 0 && !element.label.empty()) {
        dc.selectFont(skin.labelFont(element.kind));
        dc.setTextColor(selected ? colors.highlightedText
                                 : layout.labelColor.value_or(s.labelColor.value_or(colors.text)));
        ui::Rect rect = layout.labelRect.offset(box.left, box.top);
        dc.drawText(
            element.label, rect,
            layout.labelAlign | ui::dt::SingleLine | ui::dt::NoPrefix | ui::dt::EndEllipsis);
    }
    if (selected)
        dc.frameRect(box, ui::Brush::solid(colors.highlight));
}

}  // namespace zavro::today
