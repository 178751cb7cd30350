#pragma once

#include <optional>

#include "platform/ui/Types.h"

// Where the main window's parts go: the folder bar with the bookmark strip beside it, the second
// toolbar along the bottom, and the tree and list with the splitter gap between them. Pure
// arithmetic on the client rectangle, so every case can be checked without windows.
namespace zavro::explorer {

struct LayoutInput {
    ui::Rect client;
    int border = 1;            // the system's border width, the unit of the layout
    bool bookmarkStrip = true;  // the explorer mode's strip right of the folder bar
    bool showBar = true;
    int toolbarHeight = 0;     // the second toolbar's height; 0 when it is hidden
    bool showTree = false;
    bool sideBySide = false;
    float fraction = 0.5f;
};

struct Layout {
    ui::Rect bar;
    ui::Rect bookmark;
    ui::Rect toolbar;
    ui::Rect tree;
    ui::Rect list;
    ui::Rect gap;         // where a pen press starts dragging the splitter
    bool split = false;   // both panes shown
    float fraction = 0.5f;
};

// The folder bar's height for a border width.
[[nodiscard]] int folderBarHeight(int border) noexcept;

[[nodiscard]] Layout computeLayout(const LayoutInput& input) noexcept;

// The fraction a splitter dropped at a client point gives, or nothing when the point lies
// outside the positions the panes allow.
[[nodiscard]] std::optional<float> fractionAt(const LayoutInput& input, ui::Point point) noexcept;

}  // namespace zavro::explorer
