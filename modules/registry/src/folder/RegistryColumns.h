#pragma once

#include "core/ColumnProvider.h"

// The columns of registry folders: the name and the value, with their sort texts.
namespace zavro::registryfolders {

class RegistryColumns final : public ZShellColumnProvider {
public:
    int GetColumn(int index, ZListColumn* column) noexcept override;
    int GetColumnSortText(int index, char16_t* buffer, int shortText) noexcept override;
    int Release() noexcept override { return 0; }
};

[[nodiscard]] RegistryColumns& registryColumns() noexcept;

// The list text type of the value column.
inline constexpr std::uint32_t kValueText = 32;

}  // namespace zavro::registryfolders
