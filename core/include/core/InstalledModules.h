#pragma once

// The installation's modules on a device: each registers itself (its own ZShellInstall) the
// first time a program of the installation runs on a device that has not seen it, so that a
// fresh device, and one made before the module was installed, finds it as the core expects.
// A module that the user removed later stays removed.
#include "platform/base/WString.h"

namespace zavro::core {

void registerInstalledModules() noexcept;

// Loads the module at a device path and has it register itself under the core's modules key;
// false when it is missing or refuses.
bool installModule(WStringView devicePath) noexcept;

}  // namespace zavro::core
