#pragma once

#include "LoadedSkin.h"
#include "PanelElements.h"
#include "platform/ui/DeviceContext.h"

// Drawing the elements into the item's off-screen bitmap.
namespace zavro::today {

// The colours the home screen hands out.
struct PanelColors {
    ui::Color text = 0;
    ui::Color highlight = 0;
    ui::Color highlightedText = 0xFFFFFF;
};

// The frame of a strip of `frames` that a level shows: frames x level / 100, at most the last.
[[nodiscard]] int frameForLevel(int frames, int level) noexcept;

// How many pixels of the indicator's length are full at a level, in steps of `states`.
[[nodiscard]] int filledLength(int length, int level, int states) noexcept;

// Draws one element at its place: picture state, level indicator, status text and label; a
// selected element is drawn on the highlight colour inside a frame of it, its texts in the
// highlighted-text colour.
void paintElement(ui::DeviceContext& dc, const PanelElement& element, const LoadedSkin& skin,
                  const PanelColors& colors, bool selected);

}  // namespace zavro::today
