#pragma once

#include "platform/ui/Types.h"

// The gallery's second page: tree view, command bar, tabs along the bottom, date picker and month
// calendar, and a property sheet from the command bar.
namespace zavro::gallery {

ui::WindowHandle createCommonControlsPage(ui::WindowHandle main);

}  // namespace zavro::gallery
