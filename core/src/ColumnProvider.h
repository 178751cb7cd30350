#pragma once

#include "core/ColumnProvider.h"

namespace zavro::core {

// The one column provider of the process.
[[nodiscard]] ZShellColumnProvider& columnProvider() noexcept;

}  // namespace zavro::core
