/*
 * Turns a file time into local date text, or date and time text without seconds, for display in
 * lists. A zero time means no time at all and gives an empty string; otherwise the locale's
 * formats are used, with fixed numeric forms whenever they come back empty.
 */
#include "support/DateFormat.h"

#include "platform/sys/Locale.h"
#include "platform/text/Format.h"

namespace zavro::support {

namespace {

std::optional<sys::SystemTime> localTimeOf(sys::FileTime time) {
    if (time.ticks == 0)
        return std::nullopt;
    return sys::fileTimeToSystemTime(sys::fileTimeToLocal(time));
}

WString dateOf(const sys::SystemTime& local) {
    WString date = sys::formatShortDate(local);
    if (date.empty()) {
        // The fallback is day, month and two-digit year: 5 March 2024 gives "05/03/24".
        date = text::format(u"%02d/%02d/%02d", local.day, local.month, local.year % 100);
    }
    return date;
}

}  // namespace

WString formatFileDateTime(sys::FileTime time) {
    const auto local = localTimeOf(time);
    if (!local)
        return {};
    WString clock = sys::formatTimeWithoutSeconds(*local);
    if (clock.empty())
        clock = text::format(u"%02d:%02d", local->hour, local->minute);
    return dateOf(*local) + u" " + clock;
}

WString formatFileDate(sys::FileTime time) {
    const auto local = localTimeOf(time);
    return local ? dateOf(*local) : WString();
}

}  // namespace zavro::support
