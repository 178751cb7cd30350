/*
 * Converts between host clocks and FileTime, a count of 100 ns ticks since 1601-01-01 UTC, and
 * between FileTime and the broken-down SystemTime. Calendar arithmetic uses day counts from
 * 1970-01-01 in both directions and shifts them by the 1601 epoch. Local time is UTC plus the
 * offset localtime_r gives for one moment. Conversions that go out of range give nullopt, or clamp
 * to 0.
 */
#include "platform/sys/Time.h"

namespace zavro::sys {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;
constexpr std::uint16_t kMaxYear = 30827;

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's days_from_civil).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept {
    // March is taken as the first month of the year, so a leap day falls at the end. For example,
    // 1970-03-01 gives doy 0 and yoe 370, which yields 59 days (31 + 28).
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr bool isLeapYear(unsigned y) noexcept {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr unsigned daysInMonth(unsigned y, unsigned m) noexcept {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Offset of local time from UTC, in seconds, at the given UTC moment.
std::int64_t localOffsetAt(std::int64_t unixSeconds) noexcept {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

}  // namespace

std::uint32_t tickCount() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    // Monotonic milliseconds are cut to 32 bits, so the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(ms);
}

FileTime currentFileTime() noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return fileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

SystemTime currentSystemTime() noexcept {
    // If the conversion fails, a default-constructed SystemTime is returned instead of an error.
    return fileTimeToSystemTime(currentFileTime()).value_or(SystemTime{});
}

SystemTime currentLocalTime() noexcept {
    return fileTimeToSystemTime(fileTimeToLocal(currentFileTime())).value_or(SystemTime{});
}

FileTime fileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) noexcept {
    const std::int64_t sinceEpoch = seconds + kUnixEpochSeconds;
    // Moments before 1601 give a zero FileTime; nanoseconds are truncated to whole 100 ns ticks.
    if (sinceEpoch < 0)
        return {};
    return {static_cast<std::uint64_t>(sinceEpoch) * kTicksPerSecond +
            static_cast<std::uint64_t>(nanoseconds / 100)};
}

timespec unixFromFileTime(FileTime fileTime) noexcept {
    const std::uint64_t time = fileTime.ticks;
    timespec out{};
    out.tv_sec = static_cast<std::time_t>(static_cast<std::int64_t>(time / kTicksPerSecond) -
                                          kUnixEpochSeconds);
    out.tv_nsec = static_cast<long>((time % kTicksPerSecond) * 100);
    return out;
}

std::optional<SystemTime> fileTimeToSystemTime(FileTime fileTime) noexcept {
    const std::uint64_t time = fileTime.ticks;
    // Tick counts with the top bit set are rejected, so totalSeconds stays a non-negative int64.
    if (time >= 0x8000000000000000ull)
        return std::nullopt;
    const auto totalSeconds = static_cast<std::int64_t>(time / kTicksPerSecond);
    // 11644473600 / 86400 is exactly 134774 days, so days counts whole days from 1970-01-01 and is
    // negative before it.
    const std::int64_t days = totalSeconds / 86400 - kUnixEpochSeconds / 86400;
    const std::int64_t secondsOfDay = totalSeconds % 86400;

    // civil_from_days
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Days 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, d 1, m 1 and y 1970, that
    // is 1970-01-01.
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    if (y > kMaxYear)
        return std::nullopt;

    SystemTime out;
    out.year = static_cast<std::uint16_t>(y);
    out.month = static_cast<std::uint16_t>(m);
    out.day = static_cast<std::uint16_t>(d);
    // 1970-01-01 was a Thursday.
    out.dayOfWeek = static_cast<std::uint16_t>(((days % 7) + 11) % 7);
    out.hour = static_cast<std::uint16_t>(secondsOfDay / 3600);
    out.minute = static_cast<std::uint16_t>(secondsOfDay / 60 % 60);
    out.second = static_cast<std::uint16_t>(secondsOfDay % 60);
    // The remaining ticks divided by 10000 give milliseconds, with anything below 1 ms dropped.
    out.milliseconds = static_cast<std::uint16_t>(time % kTicksPerSecond / 10'000);
    return out;
}

std::optional<FileTime> systemTimeToFileTime(const SystemTime& t) noexcept {
    // Each field is checked, including February 29 only in leap years; dayOfWeek is ignored.
    if (t.year < 1601 || t.year > kMaxYear || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.milliseconds > 999) {
        return std::nullopt;
    }
    // 1601-01-01 gives daysFromCivil -134774, which plus 134774 is 0 days, so tick 0.
    const std::int64_t days = daysFromCivil(t.year, t.month, t.day) + kUnixEpochSeconds / 86400;
    const std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return FileTime{static_cast<std::uint64_t>(seconds) * kTicksPerSecond +
                    static_cast<std::uint64_t>(t.milliseconds) * 10'000};
}

FileTime fileTimeToLocal(FileTime utc) noexcept {
    const std::int64_t unixSeconds =
        static_cast<std::int64_t>(utc.ticks / kTicksPerSecond) - kUnixEpochSeconds;
    const std::int64_t offset =
        localOffsetAt(unixSeconds) * static_cast<std::int64_t>(kTicksPerSecond);
    const std::int64_t local = static_cast<std::int64_t>(utc.ticks) + offset;
    // A result before 1601 is clamped to tick 0.
    return {local < 0 ? 0 : static_cast<std::uint64_t>(local)};
}

FileTime localToFileTime(FileTime local) noexcept {
    const std::int64_t localSeconds =
        static_cast<std::int64_t>(local.ticks / kTicksPerSecond) - kUnixEpochSeconds;
    // The offset is that of the UTC moment the local time names; two rounds settle it across a
    // change of daylight-saving time.
    std::int64_t offset = localOffsetAt(localSeconds);
    // For example, at UTC+2, local 12:00 first gives an offset taken at 12:00 UTC. The second
    // round takes the offset at 10:00 UTC, which is what is applied.
    offset = localOffsetAt(localSeconds - offset);
    const std::int64_t utc = static_cast<std::int64_t>(local.ticks) -
                             offset * static_cast<std::int64_t>(kTicksPerSecond);
    // A result before 1601 is clamped to tick 0.
    return {utc < 0 ? 0 : static_cast<std::uint64_t>(utc)};
}

}  // namespace zavro::sys
