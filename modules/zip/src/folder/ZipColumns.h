#pragma once

#include "core/ColumnProvider.h"

// The columns of archive folders: name, size and date, with their sort texts.
namespace zavro::zip {

[[nodiscard]] ZShellColumnProvider& zipColumns() noexcept;

}  // namespace zavro::zip
