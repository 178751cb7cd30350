#pragma once

#include "core/ColumnProvider.h"

// The columns of registry folders: the name and the value, with their sort texts.
namespace zavro::registryfolders {

[[nodiscard]] ZShellColumnProvider& registryColumns() noexcept;

// The list text type of the value column.
inline constexpr std::uint32_t kValueText = 32;

}  // namespace zavro::registryfolders
