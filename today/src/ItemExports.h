#pragma once

#include "today/TodayPlugin.h"

// The item's two exports, which HomePanel.dll names in its table of ordinals (240, 241).
namespace zavro::today {

ui::WindowHandle initializeItem(TodayListItem* item, ui::WindowHandle parent) noexcept;

}  // namespace zavro::today
