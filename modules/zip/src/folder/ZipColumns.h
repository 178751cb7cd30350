#pragma once

#include "core/ColumnProvider.h"

// The columns of archive folders: name, size and date, with their sort texts.
namespace zavro::zip {

class ZipColumns final : public ZShellColumnProvider {
public:
    int GetColumn(int index, ZListColumn* column) noexcept override;
    int GetColumnSortText(int index, char16_t* buffer, int shortText) noexcept override;
    int Release() noexcept override { return 0; }
};

[[nodiscard]] ZipColumns& zipColumns() noexcept;

}  // namespace zavro::zip
