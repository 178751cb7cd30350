#pragma once

#include <cstdint>

#include "platform/ui/Types.h"

namespace zavro::support {

// Loads an icon of the deliverable's own resources into a static control of the dialog (the
// static control's set-image message with the icon image type). False when either is missing.
bool setDialogIcon(ui::WindowHandle dialog, int controlId, std::uint32_t iconId) noexcept;

}  // namespace zavro::support
