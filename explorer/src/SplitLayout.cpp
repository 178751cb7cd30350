#include "SplitLayout.h"

#include <algorithm>

namespace zavro::explorer {

namespace {

constexpr int kBarUnits = 18;
constexpr int kBookmarkUnits = 25;
constexpr int kGapUnits = 3;
// The panes reach past the area so that their own borders are hidden.
constexpr int kHideAbove = 1;
constexpr int kHideBelow = 4;
constexpr int kHideSides = 4;

struct Axis {
    int start;  // where the pane area starts on the split axis
    int end;
    int span;   // the length the fraction multiplies
    int low;    // the splitter's allowed range
    int high;
};

ui::Rect paneArea(const LayoutInput& input) noexcept {
    ui::Rect area = input.client;
    if (input.showBar)
        area.top += folderBarHeight(input.border);
    area.bottom -= input.toolbarHeight;
    return area;
}

// The splitter keeps a gap of 3 borders on each side and leaves each pane at least 3 borders, so
// that neither can vanish under a stored fraction of 0 or 1.
Axis axisOf(const LayoutInput& input, const ui::Rect& area) noexcept {
    const int gap = kGapUnits * input.border;
    if (input.sideBySide) {
        const int span = area.width() - gap;
        return {area.left, area.right, span, area.left + 2 * gap, area.right - 2 * gap};
    }
    const int span = area.bottom - gap;
    return {area.top, area.bottom, span, area.top + 2 * gap, area.bottom - 2 * gap};
}

}  // namespace

int folderBarHeight(int border) noexcept {
    return kBarUnits * border - border;
}

Layout computeLayout(const LayoutInput& input) noexcept {
    Layout layout;
    layout.fraction = input.fraction;
    const ui::Rect& client = input.client;
    const int b = input.border;
    if (input.showBar) {
        const int strip = input.bookmarkStrip ? kBookmarkUnits * b : 0;
        layout.bar = {client.left, client.top, client.right - strip,
                      client.top + folderBarHeight(b)};
        if (input.bookmarkStrip)
            layout.bookmark = {layout.bar.right, client.top, client.right, layout.bar.bottom};
    }
    if (input.toolbarHeight > 0)
        layout.toolbar = {client.left - b, client.bottom - input.toolbarHeight, client.right + b,
                          client.bottom};
    const ui::Rect area = paneArea(input);
    const Axis axis = axisOf(input, area);
    // An area too small for two panes and their gap is not divided: the list takes it.
    if (!input.showTree || axis.span <= 0 || axis.high < axis.low) {
        layout.list = area;
        return layout;
    }
    const int gap = kGapUnits * b;
    const int position =
        std::clamp(static_cast<int>(input.fraction * static_cast<float>(axis.span)), axis.low,
                   axis.high);
    layout.fraction = static_cast<float>(position) / static_cast<float>(axis.span);
    layout.split = true;
    if (input.sideBySide) {
        layout.tree = {area.left, area.top - kHideAbove, position - gap, area.bottom + kHideBelow};
        layout.list = {position + gap, area.top - kHideAbove, area.right,
                       area.bottom + kHideBelow};
        layout.gap = {position - gap, area.top, position + gap, area.bottom};
    } else {
        layout.tree = {area.left - kHideSides, area.top, area.right + kHideSides, position - gap};
        layout.list = {area.left - kHideSides, position + gap, area.right + kHideSides,
                       area.bottom};
        layout.gap = {area.left, position - gap, area.right, position + gap};
    }
    return layout;
}

std::optional<float> fractionAt(const LayoutInput& input, ui::Point point) noexcept {
    const ui::Rect area = paneArea(input);
    const Axis axis = axisOf(input, area);
    const int position = input.sideBySide ? point.x : point.y;
    if (axis.span <= 0 || position < axis.low || position > axis.high)
        return std::nullopt;
    return static_cast<float>(position) / static_cast<float>(axis.span);
}

}  // namespace zavro::explorer
