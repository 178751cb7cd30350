/*
 * Converts between DOS header times in local time and the platform file time. It also reads and
 * writes the extended-timestamp and old Unix extra fields of an entry's extra block.
 */
#include "EntryTimes.h"

#include <ctime>
#include <string>

#include "ZipRecords.h"

namespace zavro::zip {

sys::FileTime fileTimeFromDos(DosDateTime dos) noexcept {
    std::tm local{};
    // DOS years count from 1980 and tm_year counts from 1900, hence +80. DOS months start at 1 and
    // tm months at 0.
    local.tm_year = ((dos.date >> 9) & 0x7F) + 80;
    local.tm_mon = ((dos.date >> 5) & 0x0F) - 1;
    local.tm_mday = dos.date & 0x1F;
    local.tm_hour = (dos.time >> 11) & 0x1F;
    local.tm_min = (dos.time >> 5) & 0x3F;
    local.tm_sec = (dos.time & 0x1F) * 2;
    // -1 lets mktime decide whether daylight saving time applies to that date. A failed conversion
    // yields the Unix epoch.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return sys::fileTimeFromUnix(seconds == -1 ? 0 : seconds);
}

DosDateTime dosFromFileTime(sys::FileTime time) noexcept {
    const std::time_t seconds = static_cast<std::time_t>(sys::unixFromFileTime(time).tv_sec);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Dates before 1980 cannot be written as DOS dates, so they become midnight, 1980-01-01: year
    // 0, month 1, day 1.
    if (local.tm_year < 80)
        return {0, static_cast<std::uint16_t>((1 << 5) | 1)};  // 1980-01-01
    DosDateTime dos;
    dos.date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                          local.tm_mday);
    // DOS time keeps seconds in two-second steps, so an odd second is rounded down; 13:45:31 is
    // stored as 13:45:30.
    dos.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                          (local.tm_sec / 2));
    return dos;
}

ExtraTimes readExtraTimes(std::string_view extra) noexcept {
    using namespace records;
    ExtraTimes times;
    const auto* p = reinterpret_cast<const unsigned char*>(extra.data());
    std::size_t left = extra.size();
    while (left >= 4) {
        const std::uint16_t id = get16(p);
        const std::uint16_t length = get16(p + 2);
        // left is at least 4 here, so left - 4 cannot wrap around. A field claiming more than what
        // remains stops the scan.
        if (length > left - 4)
            break;
        const unsigned char* field = p + 4;
        if (id == kExtraTimestamp && length >= 1) {
            const unsigned char flags = field[0];
            std::size_t at = 1;
            const auto next = [&](std::optional<std::int64_t>& out, unsigned bit) {
                if (!(flags & bit) || at + 4 > length)
                    return;
                // Times are read as signed 32-bit values, so pre-1970 times come out negative.
                out = static_cast<std::int32_t>(get32(field + at));
                at += 4;
            };
            next(times.modified, 1);
            next(times.accessed, 2);
            next(times.created, 4);
        } else if (id == kExtraUnixOld && length >= 8 && !times.modified) {
            times.accessed = static_cast<std::int32_t>(get32(field));
            times.modified = static_cast<std::int32_t>(get32(field + 4));
        }
        p += 4 + length;
        left -= 4 + length;
    }
    return times;
}

std::string extendedTimestampField(std::int64_t modified, std::int64_t accessed, bool central) {
    using namespace records;
    std::string field;
    put16(field, kExtraTimestamp);
    // The length counts the flags byte plus one time (5) in the central copy, or two times (9) in
    // the local one.
    put16(field, central ? 5 : 9);
    field.push_back(3);  // modification and access times present
    put32(field, static_cast<std::uint32_t>(modified));
    if (!central)
        put32(field, static_cast<std::uint32_t>(accessed));
    return field;
}

}  // namespace zavro::zip
