#pragma once

#include <cstdint>

// The column provider (object id 2): the list view's columns for file-system folders.

// A list-view column description, field for field as the list view takes it.
struct ZListColumn {
    std::uint32_t mask;
    int format;
    int width;
    char16_t* text;
    int textMax;
    int subItem;
    int image;
    int order;
};

namespace listColumn {
inline constexpr std::uint32_t Format = 0x1;
inline constexpr std::uint32_t Width = 0x2;
inline constexpr std::uint32_t Text = 0x4;
inline constexpr std::uint32_t Order = 0x20;
inline constexpr int AlignLeft = 0;
inline constexpr int AlignRight = 1;
}  // namespace listColumn

class ZShellColumnProvider {
public:
    // Fills what the description's mask asks for; -1 past column 4.
    virtual int GetColumn(int index, ZListColumn* column) noexcept;
    // The sort command's text for a column: short ("by name") or long ("sort by name").
    virtual int GetColumnSortText(int index, char16_t* buffer, int shortText) noexcept;
    virtual int Release() noexcept { return 0; }
};
