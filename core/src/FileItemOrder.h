#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "core/ShellFolder.h"

namespace zavro::core {

// CompareItems of the file system: by the column (a text type) in the low 8 bits, with ".." and
// folders first.
[[nodiscard]] int compareFileItems(std::uint32_t columnAndFlags, const Pidl& a,
                                   const Pidl& b) noexcept;

}  // namespace zavro::core
