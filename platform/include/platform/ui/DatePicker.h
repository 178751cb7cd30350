#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/sys/Time.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The date picker: a field with the date in the locale's short format (its window text) and a
// button that drops a month calendar to pick a day from; with datepicker::style::ShowNone a check
// box in front says whether there is a date at all. Changes reach the parent as msg::Notify with
// datepicker::dtn::DateTimeChange and a DateTimeChange record.
//
// The month calendar shows one month, a week a row, and picks a day with a tap; the arrows of its
// title turn the months. It tells its parent (or owner) monthcal::mcn::SelChange and, when a day
// was tapped, monthcal::mcn::Select, with a SelChange record.
namespace zavro::ui {

namespace datepicker {

inline constexpr WStringView kClassName = u"SysDateTimePick32";

namespace msg {
// lParam SystemTime*; answers gdt::Valid or gdt::None.
inline constexpr std::uint32_t GetSystemTime = 0x1001;
// wParam gdt::Valid (lParam SystemTime*) or gdt::None; nonzero when taken.
inline constexpr std::uint32_t SetSystemTime = 0x1002;
inline constexpr std::uint32_t GetMonthCal = 0x1008;  // the dropped calendar, or none
}  // namespace msg

namespace gdt {
inline constexpr LResult Error = -1;
inline constexpr LResult Valid = 0;
inline constexpr LResult None = 1;
}  // namespace gdt

namespace style {
inline constexpr std::uint32_t ShowNone = 0x0002;
}  // namespace style

namespace dtn {
inline constexpr std::uint32_t CloseUp = static_cast<std::uint32_t>(-753);
inline constexpr std::uint32_t DropDown = static_cast<std::uint32_t>(-754);
inline constexpr std::uint32_t DateTimeChange = static_cast<std::uint32_t>(-759);
}  // namespace dtn

struct DateTimeChange {
    NotifyHeader header;
    LResult flags = gdt::Valid;  // gdt::None when the check box was cleared
    sys::SystemTime time;
};

// A dialog's picker as a day: it shows the local day of a UTC time (today for a zero time), and
// gives the day it shows (today when it shows none).
void showLocalDay(WindowHandle dialog, int id, sys::FileTime utc) noexcept;
[[nodiscard]] sys::SystemTime shownDay(WindowHandle dialog, int id) noexcept;

}  // namespace datepicker

namespace monthcal {

inline constexpr WStringView kClassName = u"SysMonthCal32";

namespace msg {
inline constexpr std::uint32_t GetCurSel = 0x1001;  // lParam SystemTime*
inline constexpr std::uint32_t SetCurSel = 0x1002;  // lParam SystemTime*; nonzero when taken
inline constexpr std::uint32_t SetToday = 0x100C;   // lParam SystemTime*
inline constexpr std::uint32_t GetToday = 0x100D;   // lParam SystemTime*
inline constexpr std::uint32_t HitTest = 0x100E;    // lParam HitTestInfo*; answers hit
}  // namespace msg

namespace mcht {
inline constexpr std::uint32_t Nowhere = 0x00000000;
inline constexpr std::uint32_t TitleButtonNext = 0x01010003;
inline constexpr std::uint32_t TitleButtonPrevious = 0x02010003;
inline constexpr std::uint32_t Title = 0x00010000;
inline constexpr std::uint32_t DayOfWeek = 0x00020002;
inline constexpr std::uint32_t CalendarDate = 0x00020001;
}  // namespace mcht

struct HitTestInfo {
    Point point;  // client coordinates
    std::uint32_t hit = mcht::Nowhere;
    sys::SystemTime time;  // the day, for mcht::CalendarDate
};

namespace mcn {
inline constexpr std::uint32_t SelChange = static_cast<std::uint32_t>(-749);
inline constexpr std::uint32_t Select = static_cast<std::uint32_t>(-746);
}  // namespace mcn

struct SelChange {
    NotifyHeader header;
    sys::SystemTime start;
    sys::SystemTime end;
};

}  // namespace monthcal

}  // namespace zavro::ui
