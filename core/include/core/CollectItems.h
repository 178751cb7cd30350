#pragma once

#include <cstdint>
#include <vector>

#include "core/ShellFolder.h"
#include "core/ShellMalloc.h"

namespace zavro::core {

// The items of a folder's listing with the EnumItems flags and filter given, owned; empty when
// the folder cannot be listed.
[[nodiscard]] std::vector<ItemPtr> collectItems(Pidl& folder, std::uint32_t flags,
                                                void* filter = nullptr, void* filterData = nullptr);

// Whether the folder's listing has at least one item, without collecting the rest.
[[nodiscard]] bool hasAnyItem(Pidl& folder, std::uint32_t flags, void* filter = nullptr);

}  // namespace zavro::core
