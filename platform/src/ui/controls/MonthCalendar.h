#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Messages.h"

// What the date picker tells the month calendar it drops, and what it hears back.
namespace zavro::ui::detail {

// To the calendar: it is a drop-down and takes the pen, so a tap outside it closes it.
inline constexpr std::uint32_t kCalendarDropped = msg::User + 0x300;
// Posted to the calendar's owner: close the drop-down (wParam 1 when a day was picked).
inline constexpr std::uint32_t kCloseCalendar = msg::User + 0x301;

// The size that shows a whole month in the font.
[[nodiscard]] Size monthCalendarSize(const Font& font);

}  // namespace zavro::ui::detail
