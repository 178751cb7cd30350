#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "platform/base/WString.h"

namespace zavro::explorer {

// An item's text of a type (shell::itemText), asked of its folder; empty when there is none.
[[nodiscard]] WString itemText(const Pidl* item, std::uint32_t type);

}  // namespace zavro::explorer
