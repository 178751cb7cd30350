/*
 * Turns the text of FTP directory listings into FtpEntry items. ListingParser::feed buffers raw
 * bytes, cuts them into lines at '\n', drops a trailing '\r' and hands each line to
 * parseListingLine. That function picks the pSOS, MS-DOS or Unix layout from the server's system
 * name and the line's first character. Each layout parser reads tokens with Tokens, turns numbers
 * with decimal and twoDigits, and fills the entry through setTime and setName, which reject
 * impossible dates and names that list no item.
 */
#include "ftp/ListingParser.h"

#include <array>

#include "platform/text/CodePage.h"

namespace zavro::ftp {

namespace {

// Names are cut to this many bytes before code page decoding.
constexpr std::size_t kMaxNameLength = 259;

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the tokens of a line: runs of characters ended by white space. The name is whatever
// follows the last token read, white space inside it included.
class Tokens {
public:
    // Leading white space is skipped here so the first next() returns the first token, not an
    // empty one.
    explicit Tokens(std::string_view line) : m_rest(line) { skipSpace(); }

    std::string_view next() {
        std::size_t end = 0;
        while (end < m_rest.size() && !isSpace(m_rest[end]))
            ++end;
        const std::string_view token = m_rest.substr(0, end);
        m_rest.remove_prefix(end);
        skipSpace();
        return token;
    }

    [[nodiscard]] std::string_view rest() const { return m_rest; }

private:
    void skipSpace() {
        while (!m_rest.empty() && isSpace(m_rest.front()))
            m_rest.remove_prefix(1);
    }

    std::string_view m_rest;
};

// The value of the leading digits (0 without any), saturating instead of wrapping.
std::uint64_t decimal(std::string_view token) {
    std::uint64_t value = 0;
    for (const char c : token) {
        if (!isDigit(c))
            break;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // value * 10 + digit would exceed UINT64_MAX exactly when value > (UINT64_MAX - digit) /
        // 10, so the test comes before the multiply.
        if (value > (UINT64_MAX - digit) / 10)
            return UINT64_MAX;
        value = value * 10 + digit;
    }
    return value;
}

// -1 when fewer than two characters remain or either is not a digit; e.g. twoDigits("07-15-23", 3)
// is 15.
int twoDigits(std::string_view text, std::size_t at) {
    if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1]))
        return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// 1-12 for "Jan" to "Dec", else 0.
int monthOf(std::string_view token) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (token == kMonths[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// The permission bits of a Unix permission string ("drwxr-xr-x").
std::uint32_t permissionBits(std::string_view permissions) {
    std::uint32_t bits = 0;
    // Triplets start at indexes 1, 4 and 7 and shift by GroupShift each; a string too short for a
    // triplet ends the loop with the bits so far. 's' counts only as execute, 'T' only as special,
    // 't' as both.
    for (int triplet = 0; triplet < 3; ++triplet) {
        const std::size_t at = 1 + static_cast<std::size_t>(triplet) * 3;
        if (at + 3 > permissions.size())
            break;
        const int shift = triplet * attr::GroupShift;
        const char execute = permissions[at + 2];
        if (permissions[at] == 'r')
            bits |= attr::OwnerRead << shift;
        if (permissions[at + 1] == 'w')
            bits |= attr::OwnerWrite << shift;
        if (execute == 'x' || execute == 's' || execute == 't')
            bits |= attr::OwnerExecute << shift;
        if (execute == 't' || execute == 'T')
            bits |= attr::OwnerSpecial << shift;
    }
    return bits;
}

// Sets the name; false for names that list no item.
bool setName(FtpEntry& entry, std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    entry.name = text::decode(text::CodePage::Oem, name.substr(0, kMaxNameLength));
    return true;
}

bool setTime(FtpEntry& entry, int year, int month, int day, int hour, int minute) {
    // Negative inputs, such as the -1 from twoDigits, fail here; the day is checked against 31
    // only, not against the month's length.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59) {
        return false;
    }
    sys::SystemTime time;
    time.year = static_cast<std::uint16_t>(year);
    time.month = static_cast<std::uint16_t>(month);
    time.day = static_cast<std::uint16_t>(day);
    time.hour = static_cast<std::uint16_t>(hour);
    time.minute = static_cast<std::uint16_t>(minute);
    const auto fileTime = sys::systemTimeToFileTime(time);
    if (!fileTime)
        return false;
    entry.creationTime = entry.lastAccessTime = entry.lastWriteTime = *fileTime;
    return true;
}

std::optional<FtpEntry> parseUnix(std::string_view line, const sys::SystemTime& now) {
    Tokens tokens(line);
    const std::string_view permissions = tokens.next();
    FtpEntry entry;
    // Only plain files ('-') and directories ('d') are accepted; other types, such as links, give
    // no entry.
    if (permissions.starts_with('d'))
        entry.attributes = attr::Directory;
    else if (!permissions.starts_with('-'))
        return std::nullopt;
    entry.attributes |= permissionBits(permissions);
    tokens.next();  // links
    tokens.next();  // owner
    // For "-rw-r--r-- 1 user staff 1234 Mar 5 12:30 a b.txt" this token is "staff" (size 0) and
    // the fifth is "1234", which is no month, so size becomes 1234 and the month comes from "Mar".
    entry.size = decimal(tokens.next());
    // Without a group column the month follows the size.
    const std::string_view fifth = tokens.next();
    int month = monthOf(fifth);
    if (month == 0) {
        entry.size = decimal(fifth);
        month = monthOf(tokens.next());
        if (month == 0)
            return std::nullopt;
    }
    // Capped at 99 so the cast to int cannot overflow; setTime then rejects anything over 31.
    const int day = static_cast<int>(std::min<std::uint64_t>(decimal(tokens.next()), 99));
    const std::string_view yearOrTime = tokens.next();
    int year = now.year;
    int hour = 0;
    int minute = 0;
    if (const std::size_t colon = yearOrTime.find(':'); colon != std::string_view::npos) {
        // Only "H:MM" or "HH:MM" pass; the hour is any leading digits and setTime range-checks it.
        if (colon < 1 || colon > 2)
            return std::nullopt;
        hour = static_cast<int>(decimal(yearOrTime.substr(0, colon)));
        minute = twoDigits(yearOrTime, colon + 1);
        // A date without a year lies within the last twelve months.
        if (now.month < month)
            --year;
    } else {
        year = static_cast<int>(std::min<std::uint64_t>(decimal(yearOrTime), 99999));
    }
    if (!setTime(entry, year, month, day, hour, minute) || !setName(entry, tokens.rest()))
        return std::nullopt;
    if (entry.name.starts_with(u'.'))
        entry.attributes |= attr::Hidden;
    return entry;
}

// Reads "MM-DD-YY HH:MMAM <DIR>|size name"; e.g. "07-15-23 03:45PM 1234 a.txt" gives 2023-07-15
// 15:45 and size 1234.
std::optional<FtpEntry> parseMsDos(std::string_view line) {
    Tokens tokens(line);
    const std::string_view date = tokens.next();
    const std::string_view time = tokens.next();
    const std::string_view sizeOrDir = tokens.next();
    const int month = twoDigits(date, 0);
    const int day = twoDigits(date, 3);
    int year = twoDigits(date, 6);
    int hour = twoDigits(time, 0);
    const int minute = twoDigits(time, 3);
    // Only the year and the time length are checked here; a bad month, day, hour or minute is -1
    // and setTime rejects it. The length check guards the read of time[5].
    if (year < 0 || time.size() < 6)
        return std::nullopt;
    // Two-digit years below 80 are 20xx and the rest 19xx: 23 is 2023, 95 is 1995.
    year += year < 80 ? 2000 : 1900;
    if (time[5] == 'P' && hour != 12)
        hour += 12;
    else if (time[5] == 'A' && hour == 12)
        hour = 0;
    FtpEntry entry;
    if (sizeOrDir == "<DIR>")
        entry.attributes = attr::Directory;
    else
        entry.size = decimal(sizeOrDir);
    if (!setTime(entry, year, month, day, hour, minute) || !setName(entry, tokens.rest()))
        return std::nullopt;
    return entry;
}

// Reads permissions, two skipped columns, size and name; no date is read and any permission string
// is accepted.
std::optional<FtpEntry> parsePsos(std::string_view line) {
    Tokens tokens(line);
    const std::string_view permissions = tokens.next();
    FtpEntry entry;
    if (permissions.starts_with('d'))
        entry.attributes = attr::Directory;
    entry.attributes |= permissionBits(permissions);
    tokens.next();
    tokens.next();
    entry.size = decimal(tokens.next());
    if (!setName(entry, tokens.rest()))
        return std::nullopt;
    return entry;
}

}  // namespace

std::optional<FtpEntry> parseListingLine(std::string_view systemName, std::string_view line,
                                         const sys::SystemTime& now) {
    if (systemName.empty() || line.empty())
        return std::nullopt;
    if (systemName == "pSOSytem")
        return parsePsos(line);
    // The "total N" summary line of Unix listings names no item.
    if (line.starts_with("total"))
        return std::nullopt;
    const char first = line.front();
    // A Windows_NT server's line is read as MS-DOS only when it does not start with '-', 'd' or
    // 's'; the others go to the Unix parser.
    if (systemName.starts_with("Windows_NT") && first != '-' && first != 'd' && first != 's')
        return parseMsDos(line);
    return parseUnix(line, now);
}

ListingParser::ListingParser(std::string systemName, const sys::SystemTime& now)
    : m_systemName(std::move(systemName)), m_now(now) {}

// Only complete lines are parsed; bytes after the last '\n' stay in m_pending until a later feed
// completes them.
void ListingParser::feed(std::string_view bytes) {
    m_pending += bytes;
    std::size_t start = 0;
    for (std::size_t end; (end = m_pending.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string_view line(m_pending.data() + start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (auto entry = parseListingLine(m_systemName, line, m_now))
            m_entries.push_back(std::move(*entry));
    }
    m_pending.erase(0, start);
}

}  // namespace zavro::ftp
