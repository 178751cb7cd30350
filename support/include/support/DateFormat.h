#pragma once

#include "platform/base/WString.h"
#include "platform/sys/Time.h"

namespace zavro::support {

// A file time (UTC) as the user's locale shows it in local time: the short date, one blank and the
// time without seconds. A zero file time gives an empty text.
[[nodiscard]] WString formatFileDateTime(sys::FileTime time);

// The short date alone.
[[nodiscard]] WString formatFileDate(sys::FileTime time);

}  // namespace zavro::support
