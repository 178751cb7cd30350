#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The trackbar class: a thumb on a channel. Moves reach the parent as msg::HScroll (msg::VScroll
// for style::Vertical) with a scrollbar::sb code and the trackbar in lParam.
namespace zavro::ui::trackbar {

inline constexpr WStringView kClassName = u"msctls_trackbar32";

namespace msg {
inline constexpr std::uint32_t GetPos = 0x0400;
inline constexpr std::uint32_t GetRangeMin = 0x0401;
inline constexpr std::uint32_t GetRangeMax = 0x0402;
inline constexpr std::uint32_t SetPos = 0x0405;
inline constexpr std::uint32_t SetRange = 0x0406;
inline constexpr std::uint32_t SetRangeMin = 0x0407;
inline constexpr std::uint32_t SetRangeMax = 0x0408;
inline constexpr std::uint32_t SetPageSize = 0x0415;
inline constexpr std::uint32_t GetPageSize = 0x0416;
inline constexpr std::uint32_t SetLineSize = 0x0417;
inline constexpr std::uint32_t GetLineSize = 0x0418;
}  // namespace msg

namespace style {
inline constexpr std::uint32_t Horizontal = 0x0000;
inline constexpr std::uint32_t Vertical = 0x0002;
}  // namespace style

}  // namespace zavro::ui::trackbar
