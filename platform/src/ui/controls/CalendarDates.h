#pragma once

#include <optional>

#include "platform/sys/Time.h"

// Days of the calendar: checking a date, moving by days and months, the first of a month.
namespace zavro::ui::detail {

// The date with its day of the week filled in, or nullopt when there is no such day.
[[nodiscard]] inline std::optional<sys::SystemTime> checkedDate(const sys::SystemTime& time) {
    const auto fileTime = sys::systemTimeToFileTime(time);
    if (!fileTime)
        return std::nullopt;
    return sys::fileTimeToSystemTime(*fileTime);
}

[[nodiscard]] inline sys::SystemTime addDays(const sys::SystemTime& time, int days) {
    const auto fileTime = sys::systemTimeToFileTime(time);
    if (!fileTime)
        return time;
    const auto step =
        static_cast<std::int64_t>(days) * 86400 * static_cast<std::int64_t>(sys::kTicksPerSecond);
    const auto moved = sys::fileTimeToSystemTime(
        {static_cast<std::uint64_t>(static_cast<std::int64_t>(fileTime->ticks) + step)});
    return moved ? *moved : time;
}

[[nodiscard]] inline int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The same day (or the month's last) `months` away.
[[nodiscard]] inline sys::SystemTime addMonths(const sys::SystemTime& time, int months) {
    sys::SystemTime moved = time;
    int index = time.year * 12 + (time.month - 1) + months;
    moved.year = static_cast<std::uint16_t>(index / 12);
    moved.month = static_cast<std::uint16_t>(index % 12 + 1);
    moved.day =
        static_cast<std::uint16_t>(std::min<int>(time.day, daysInMonth(moved.year, moved.month)));
    const auto checked = checkedDate(moved);
    return checked ? *checked : time;
}

}  // namespace zavro::ui::detail
