#pragma once

#include "platform/base/WString.h"

namespace zavro::support {

// A free name "ZTMP<number>.$$$" in a device folder (given with or without its trailing "\"),
// numbers drawn from a generator seeded with the tick count until no item of that name exists.
[[nodiscard]] WString freeTemporaryName(WStringView folder);

}  // namespace zavro::support
