#pragma once

#include "platform/base/WString.h"

namespace zavro::support {

// Adds a shortcut to the home panel: the path goes into the first free value "0000" to "9999"
// under HKEY_LOCAL_MACHINE "Software\Zavro\HomePanel\Shortcuts", and a running panel is told
// to reload. False when every name is taken or the registry refuses.
bool addTodayShortcut(WStringView path);

}  // namespace zavro::support
