/*
 * Formats dates and times and names the language using the host's POSIX locale settings. The
 * locale name for a category is taken from LC_ALL, then the category's own variable, then LANG,
 * defaulting to "C". A time locale is created once and reused by every formatter. Formats come
 * from nl_langinfo_l and are expanded with strftime_l.
 */
#include "platform/sys/Locale.h"

#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <string_view>

#include "platform/text/Utf.h"

namespace zavro::sys {

namespace {

std::string localeName(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        // Variables that are set but empty are skipped, as the POSIX precedence requires.
        if (value && *value)
            return value;
    }
    return "C";
}

// The host's time locale, made once; the "C" locale when the named one is not installed.
locale_t timeLocale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_TIME_MASK, localeName("LC_TIME").c_str(), nullptr);
        return made ? made : newlocale(LC_TIME_MASK, "C", nullptr);
    }();
    return locale;
}

std::tm toTm(const SystemTime& time) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0: 2024-03-05 becomes tm_year 124, tm_mon 2,
    // tm_mday 5.
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_wday = time.dayOfWeek;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    return tm;
}

WString formatWith(const std::string& format, const SystemTime& time) {
    const std::tm tm = toTm(time);
    char buffer[128];
    // strftime_l returns 0 when the output does not fit in 128 bytes, or when it is empty. Either
    // way the result is an empty string.
    const std::size_t written =
        strftime_l(buffer, sizeof buffer, format.c_str(), &tm, timeLocale());
    return written == 0 ? WString() : text::fromUtf8(std::string_view(buffer, written));
}

}  // namespace

WString systemLanguageName() {
    struct Language {
        std::string_view code;
        const char16_t* name;
    };
    static constexpr Language kLanguages[] = {
        {"de", u"German"},     {"fr", u"French"},   {"it", u"Italian"}, {"es", u"Spanish"},
        {"pt", u"Portuguese"}, {"ja", u"Japanese"}, {"zh", u"Chinese"}, {"ru", u"Russian"},
        {"en", u"English"},    {"pl", u"Polish"},   {"nl", u"Dutch"},   {"uk", u"Ukrainian"},
    };
    const std::string name = localeName("LC_MESSAGES");
    // The language code is the part before any '_', '.' or '@', so "pt_BR.UTF-8" gives "pt", which
    // maps to Portuguese. Unknown codes and "C" fall back to English.
    const std::string_view code = std::string_view(name).substr(0, name.find_first_of("_.@"));
    for (const Language& language : kLanguages) {
        if (language.code == code)
            return language.name;
    }
    return u"English";
}

WString formatShortDate(const SystemTime& time) {
    return formatWith(nl_langinfo_l(D_FMT, timeLocale()), time);
}

WString formatTimeWithoutSeconds(const SystemTime& time) {
    // The locale's time format with its seconds taken out ("%H:%M:%S" becomes "%H:%M").
    std::string format = nl_langinfo_l(T_FMT, timeLocale());
    // The shorthands "%T" and "%r" are expanded first, so that their seconds field can be found
    // and removed.
    if (format == "%T")
        format = "%H:%M:%S";
    if (format == "%r")
        format = "%I:%M:%S %p";
    // ":%S" and ".%S" are tried before the bare "%S" so that the separator is removed along with
    // the seconds. Only the first match is removed. For example, "%I:%M:%S %p" becomes "%I:%M %p".
    for (const char* seconds : {":%S", ".%S", "%S"}) {
        const std::size_t at = format.find(seconds);
        if (at != std::string::npos) {
            format.erase(at, std::string_view(seconds).size());
            break;
        }
    }
    return formatWith(format, time);
}

}  // namespace zavro::sys
