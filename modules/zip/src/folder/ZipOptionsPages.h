#pragma once

#include "core/PropertyPages.h"

// The two archive pages of the explorer's options (CreateItemObject id 4): compression and
// extraction, each writing all six settings when accepted.
namespace zavro::zip {

[[nodiscard]] ZShellPageProvider& zipOptionsPages() noexcept;

}  // namespace zavro::zip
