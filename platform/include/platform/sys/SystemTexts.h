#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The platform's own words: the buttons of message boxes, the calendar's months and days, the
// type names of folders and unknown files. They speak the language the program speaks (the
// program says which when it loads its texts; until then the host's locale decides): English,
// or Russian, the language of the programs' stored tables.
namespace zavro::sys {

enum class SystemText : std::uint8_t {
    Ok,
    Cancel,
    Yes,
    No,
    Abort,
    Retry,
    Ignore,
    Folder,
    UnknownType,
    January,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Sunday,  // short forms ("Mo")
};

enum class SystemLanguage : std::uint8_t { English, Russian };

void setSystemLanguage(SystemLanguage language) noexcept;
[[nodiscard]] SystemLanguage systemLanguage() noexcept;

[[nodiscard]] WStringView systemText(SystemText text) noexcept;

// The month's name (1 to 12) and the short name of a day of the week (0 Monday to 6 Sunday).
[[nodiscard]] WStringView monthName(int month) noexcept;
[[nodiscard]] WStringView weekDayName(int day) noexcept;

}  // namespace zavro::sys
