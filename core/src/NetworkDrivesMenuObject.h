#pragma once

#include "core/NetworkDrivesMenu.h"

namespace zavro::core {

// A new network drives menu object; its Release ends it.
[[nodiscard]] ZShellNetworkMenu* makeNetworkDrivesMenu();

}  // namespace zavro::core
