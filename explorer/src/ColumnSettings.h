#pragma once

#include <array>
#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Screen.h"

// The details view's columns, kept per kind of root and per orientation: "Columns" and
// "Columns_LS" for every namespace but the registry, "RegColumns" and "RegColumns_LS" for it.
namespace zavro::explorer {

inline constexpr std::size_t kMaxColumns = 15;

struct ColumnSettings {
    std::array<std::uint32_t, kMaxColumns> widths{};  // 0: the column provider's default
    std::uint32_t showColumns = 0;                    // bit n: column n; column 0 always
    std::uint32_t sortColumn = 0;
    std::uint32_t showDateOnly = 1;

    [[nodiscard]] static ColumnSettings defaults(ui::Orientation orientation) noexcept;
    [[nodiscard]] bool shows(std::size_t column) const noexcept {
        return column == 0 || (column < 32 && (showColumns >> column & 1) != 0);
    }
    friend bool operator==(const ColumnSettings&, const ColumnSettings&) = default;
};

[[nodiscard]] WString columnsSubkey(bool registryRoot, ui::Orientation orientation);

// Widths of 0 or wider than the screen come back as 0, so that the provider's default is used.
[[nodiscard]] ColumnSettings loadColumnSettings(WStringView settingsKey, bool registryRoot,
                                                ui::Orientation orientation, int screenWidth);
void saveColumnSettings(WStringView settingsKey, bool registryRoot, ui::Orientation orientation,
                        const ColumnSettings& settings);

}  // namespace zavro::explorer
