#pragma once

#include "platform/ui/Types.h"

// The settings dialog "Параметры": the provider and the algorithm new files are encrypted with.
namespace zavro::crypt {

// OK stores the choice in the process's settings and saves it; true when it did.
bool showSettingsDialog(ui::WindowHandle owner) noexcept;

}  // namespace zavro::crypt
