#pragma once

#include <vector>

#include "LoadedSkin.h"
#include "PanelElements.h"

// Where the elements lie in the item, and how tall the item must be.
namespace zavro::today {

// The smallest side of an element: 16 border widths.
[[nodiscard]] int minimumElementSide() noexcept;

// The size a shortcut's file icon is drawn at.
[[nodiscard]] ui::Size fileIconSize(const PanelElement& element,
                                    const ElementSkin& layout) noexcept;

// The element's size: at least the minimum square, grown to cover its picture's frame at its
// icon position, its level indicator, and its status and label rectangles; at most the screen.
[[nodiscard]] ui::Size elementSize(const PanelElement& element, const LoadedSkin& skin);

// Places the elements left to right inside the margins and paddings, wrapping to a new row an
// element that does not fit the rest of its row (the first of a row always stays), and returns
// the item's height (at least 1, at most the screen's longer side).
int layoutElements(std::vector<PanelElement>& elements, const LoadedSkin& skin, int itemWidth);

}  // namespace zavro::today
