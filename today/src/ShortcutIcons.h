#pragma once

#include <span>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"

namespace zavro::today {

// The file type icons (the system image list's large icons, from the core, loaded on demand) of
// shortcut targets, one per path; an empty bitmap for a separator or an item that is gone, and
// nothing at all without the core.
[[nodiscard]] std::vector<ui::Bitmap> shortcutIcons(std::span<const WString> paths);

}  // namespace zavro::today
