/*
 * Sizes each element from its skin and flows the elements across the item in rows. elementSize
 * starts at a minimum square and grows until it covers each part the skin places. layoutElements
 * then places elements left to right, wraps when the next one would pass the right edge, and
 * returns the item's height.
 */
#include "PanelLayout.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/SystemMetrics.h"

namespace zavro::today {

ui::Size fileIconSize(const PanelElement& element, const ElementSkin& layout) noexcept {
    // A size the skin fixes wins over the icon's own.
    if (layout.fileIconSize > 0)
        return {layout.fileIconSize, layout.fileIconSize};
    return {element.icon.width(), element.icon.height()};
}

int minimumElementSide() noexcept {
    // With a 1-pixel border the minimum side is 16.
    return 16 * ui::systemMetric(ui::Metric::BorderWidth);
}

ui::Size elementSize(const PanelElement& element, const LoadedSkin& skin) {
    const ElementSkin& layout = skin.skin().element(element.kind);
    const int side = minimumElementSide();
    ui::Size size{side, side};
    auto cover = [&size](int right, int bottom) {
        size.cx = std::max(size.cx, right);
        size.cy = std::max(size.cy, bottom);
    };
    if (const ui::Bitmap& strip = skin.images(element.kind).normal; strip.valid())
        cover(layout.iconPos.x + strip.width() / layout.numStates,
              layout.iconPos.y + strip.height());
    // The indicator is two halves, so only half its width counts; a negative x means no indicator.
    if (const ui::Bitmap& indicator = skin.indicator();
        indicator.valid() && layout.indicatorPos.x >= 0)
        cover(layout.indicatorPos.x + indicator.width() / 2,
              layout.indicatorPos.y + indicator.height());
    if (element.icon.valid() && layout.fileIconPos.x >= 0) {
        const ui::Size icon = fileIconSize(element, layout);
        cover(layout.fileIconPos.x + icon.cx, layout.fileIconPos.y + icon.cy);
    }
    cover(layout.statusRect.right, layout.statusRect.bottom);
    cover(layout.labelRect.right, layout.labelRect.bottom);
    // A skin's pictures are outside input too: no element is larger than the screen.
    const ui::Size screen = ui::screenSize();
    return {std::min(size.cx, screen.cx), std::min(size.cy, screen.cy)};
}

int layoutElements(std::vector<PanelElement>& elements, const LoadedSkin& skin, int itemWidth) {
    const Skin& s = skin.skin();
    const int left = s.marginHor + s.paddingHor;
    const int top = s.marginVert + s.paddingVert;
    // right never falls below left, so even a very narrow item still places elements.
    const int right = std::max(left, itemWidth - left);
    int x = left;
    int y = top;
    int rowHeight = 0;
    bool rowEmpty = true;
    for (PanelElement& element : elements) {
        const ui::Size size = elementSize(element, skin);
        // A row wraps only when it already holds an element, so an element wider than the row gets
        // a row of its own.
        if (!rowEmpty && x + size.cx > right) {
            y += rowHeight + s.itemPaddingVert;
            x = left;
            rowHeight = 0;
        }
        element.rect = ui::Rect::fromSize(x, y, size.cx, size.cy);
        // The horizontal padding follows every element, and it counts in the next element's fit
        // test.
        x += size.cx + s.itemPaddingHor;
        rowHeight = std::max(rowHeight, size.cy);
        rowEmpty = false;
    }
    // The item sizes an off-screen bitmap: it never grows beyond the screen's longer side, whatever
    // the number of shortcuts (what lies below is cut off, as it would be off the screen).
    const ui::Size screen = ui::screenSize();
    // The bottom margin equals the top. Two rows 40 high with top 6 and itemPaddingVert 4 put the
    // second row at 50 and give 50+40+6 = 96, at least 1.
    return std::clamp(y + rowHeight + top, 1, std::max(screen.cx, screen.cy));
}

}  // namespace zavro::today
