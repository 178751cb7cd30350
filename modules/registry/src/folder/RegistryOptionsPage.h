#pragma once

#include "core/PropertyPages.h"

// The "Registry" page of the explorer's options (CreateItemObject id 4): the confirmations and
// whether the list shows keys, all five written when the sheet is accepted.
namespace zavro::registryfolders {

[[nodiscard]] ZShellPageProvider& registryOptionsPage() noexcept;

}  // namespace zavro::registryfolders
