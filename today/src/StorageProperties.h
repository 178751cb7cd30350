#pragma once

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

namespace zavro::today {

// Shows a storage card's properties through the core (its file-operation object's properties
// command), loading the core on demand; false when the core or the card cannot be had.
bool showStorageProperties(ui::WindowHandle owner, WStringView folder);

}  // namespace zavro::today
