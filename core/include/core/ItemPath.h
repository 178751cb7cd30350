#pragma once

#include "core/ShellMalloc.h"
#include "platform/base/WString.h"

namespace zavro::core {

// The item of a device path: the file system's own item for the longest part that exists there,
// then child by child through whatever namespace holds the rest (the inside of an archive, for
// one), or from the top of a module's namespace when the file system knows none of it
// ("\HKEY_LOCAL_MACHINE\Software"); a full-path item where the namespace makes one. Null when a
// part is not found.
[[nodiscard]] ItemPtr itemOfPath(WStringView path);

}  // namespace zavro::core
