#pragma once

#include "platform/ui/Types.h"

namespace zavro::gallery {

// A page of list views: a report of many owner-data rows above a large-icon view of a few stored
// items, with icons, an overlay, a cut item and a selection.
ui::WindowHandle createListViewPage(ui::WindowHandle parent);

}  // namespace zavro::gallery
