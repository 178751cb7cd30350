/*
 * Holds the helper rules for reading update lists: putting relative addresses after a base,
 * splitting comma lists, checking install names, reading a detect rule made of a path and a
 * day.month.year date, and formatting versions kept in hundredths. The helpers keep no state.
 * parseDetectRule uses the local number reader and path check.
 */
#include "installer/UpdateRules.h"

#include <chrono>

#include "platform/text/Case.h"
#include "platform/text/Format.h"

namespace zavro::installer {

WString resolveAddress(WStringView base, WStringView address) {
    if (text::startsWithNoCase(address, u"http://") || text::startsWithNoCase(address, u"https://"))
        return WString(address);
    WString resolved(base);
    resolved += address;
    return resolved;
}

std::vector<WString> splitList(WStringView list) {
    std::vector<WString> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(u',');
        WStringView name = list.substr(0, comma);
        // Only leading spaces and tabs are dropped and trailing ones stay. Empty items, as in
        // "a,,b", are skipped.
        while (!name.empty() && (name.front() == u' ' || name.front() == u'\t'))
            name.remove_prefix(1);
        if (!name.empty())
            names.emplace_back(name);
        if (comma == WStringView::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

bool isSafeInstallName(WStringView name) noexcept {
    // Empty names, any "..", control characters, DEL, both slashes and ':' are refused, so the
    // name stays one path component without a drive.
    if (name.empty() || name.find(u"..") != WStringView::npos)
        return false;
    for (const char16_t c : name) {
        if (c < u' ' || c == 0x7F || c == u'\\' || c == u'/' || c == u':')
            return false;
    }
    return true;
}

namespace {

// A run of decimal digits at the front of the text, taken off it.
std::optional<int> takeNumber(WStringView& text) {
    int number = 0;
    std::size_t count = 0;
    // At most five digits are read, so the number cannot overflow int. A sixth digit right after
    // them fails the whole number, so "123456" is refused rather than cut.
    while (count < text.size() && count < 5 && text[count] >= u'0' && text[count] <= u'9') {
        number = number * 10 + (text[count] - u'0');
        ++count;
    }
    if (count == 0 || (count < text.size() && text[count] >= u'0' && text[count] <= u'9'))
        return std::nullopt;
    text.remove_prefix(count);
    return number;
}

bool climbsOut(WStringView path) {
    while (!path.empty()) {
        const std::size_t separator = path.find_first_of(u"\\/");
        // Only a component that is exactly ".." counts, split by either slash. "..x" and "a..b"
        // pass.
        if (path.substr(0, separator) == u"..")
            return true;
        if (separator == WStringView::npos)
            break;
        path.remove_prefix(separator + 1);
    }
    return false;
}

}  // namespace

std::optional<DetectRule> parseDetectRule(WStringView value) {
    const std::size_t comma = value.find(u',');
    // A value without a comma fails, and so does one starting with a comma, which has an empty
    // path.
    if (comma == WStringView::npos || comma == 0)
        return std::nullopt;
    DetectRule rule;
    rule.path = value.substr(0, comma);
    if (climbsOut(rule.path))
        return std::nullopt;
    // The date must be day.month.year with nothing after the year, and spaces are allowed only
    // before the day. For example, "Main.exe, 31.12.2005" gives day 31, month 12 and year 2005.
    WStringView date = value.substr(comma + 1);
    while (!date.empty() && date.front() == u' ')
        date.remove_prefix(1);
    const std::optional<int> day = takeNumber(date);
    if (!day || date.empty() || date.front() != u'.')
        return std::nullopt;
    date.remove_prefix(1);
    const std::optional<int> month = takeNumber(date);
    if (!month || date.empty() || date.front() != u'.')
        return std::nullopt;
    date.remove_prefix(1);
    const std::optional<int> year = takeNumber(date);
    if (!year || !date.empty())
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(*year),
                                          std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*day))};
    // File times start in 1601; a date before that, or one that is no day, detects nothing.
    if (!ymd.ok() || *year < 1601)
        return std::nullopt;
    rule.day = *day;
    rule.month = *month;
    rule.year = *year;
    return rule;
}

WString versionText(int version) {
    // A version is kept in hundredths, so 125 becomes "1.25" and 110 becomes "1.10".
    return text::format(u"%.2f", version * 0.01);
}

}  // namespace zavro::installer
