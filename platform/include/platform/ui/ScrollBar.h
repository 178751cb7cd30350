#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The scroll bar class. Scrolling reaches the parent as msg::VScroll/HScroll with the code and
// position in wParam and the scroll bar in lParam.
namespace zavro::ui::scrollbar {

inline constexpr WStringView kClassName = u"ScrollBar";

namespace msg {
inline constexpr std::uint32_t SetPos = 0x00E0;
inline constexpr std::uint32_t GetPos = 0x00E1;
inline constexpr std::uint32_t SetRange = 0x00E2;
inline constexpr std::uint32_t GetRange = 0x00E4;
inline constexpr std::uint32_t SetScrollInfo = 0x00E9;
inline constexpr std::uint32_t GetScrollInfo = 0x00EA;
}  // namespace msg

namespace style {
inline constexpr std::uint32_t Horizontal = 0x0000;
inline constexpr std::uint32_t Vertical = 0x0001;
}  // namespace style

// Scroll codes (loWord of wParam).
namespace sb {
inline constexpr std::uint16_t LineUp = 0;
inline constexpr std::uint16_t LineDown = 1;
inline constexpr std::uint16_t PageUp = 2;
inline constexpr std::uint16_t PageDown = 3;
inline constexpr std::uint16_t ThumbPosition = 4;
inline constexpr std::uint16_t ThumbTrack = 5;
inline constexpr std::uint16_t Top = 6;
inline constexpr std::uint16_t Bottom = 7;
inline constexpr std::uint16_t EndScroll = 8;
}  // namespace sb

namespace sif {
inline constexpr std::uint32_t Range = 0x0001;
inline constexpr std::uint32_t Page = 0x0002;
inline constexpr std::uint32_t Pos = 0x0004;
inline constexpr std::uint32_t TrackPos = 0x0010;
inline constexpr std::uint32_t All = Range | Page | Pos | TrackPos;
}  // namespace sif

struct ScrollInfo {
    std::uint32_t size = sizeof(ScrollInfo);
    std::uint32_t mask = 0;
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0;
};

}  // namespace zavro::ui::scrollbar
