#pragma once

#include <cstdint>

// Private messages between a combo box and the list it drops: the list tells its combo box when
// an item was picked or the list should close unchanged.
namespace zavro::ui::detail {

inline constexpr std::uint32_t kSetDropOwner = 0x7E00;       // wParam the combo box
inline constexpr std::uint32_t kCommitDroppedList = 0x7E01;  // wParam the index
inline constexpr std::uint32_t kCloseDroppedList = 0x7E02;

}  // namespace zavro::ui::detail
