#pragma once

// Sizes of the system's parts that programs lay their windows out by, at the screen's resolution.
namespace zavro::ui {

enum class Metric {
    BorderWidth,     // a window border, the unit of many of the system's layouts
    BorderHeight,
    MenuBarHeight,   // the menu bar along the bottom of the screen
    SmallIconSize,   // the side of a small icon (list rows, toolbar buttons)
    ScrollBarWidth,  // a vertical scroll bar's width
};

[[nodiscard]] int systemMetric(Metric metric) noexcept;

}  // namespace zavro::ui
