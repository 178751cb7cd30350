/*
 * Checks conversions between FileTime ticks, broken-down SystemTime, Unix time and local time,
 * each in both directions, along with the field checks that make a conversion return no value.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/sys/Time.h"

namespace zavro::sys {
namespace {

TEST(Time, ConvertsKnownMoments) {
    struct Case {
        FileTime fileTime;
        SystemTime systemTime;
    };
    // SystemTime fields run year, month, day of week, day, hour, minute, second, millisecond. Tick
    // 0 is 1601-01-01, a Monday. A second is 10000000 ticks, so the Unix epoch falls on tick
    // 116444736000000000.
    const Case cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {116444736000000000ull, {1970, 1, 4, 1, 0, 0, 0, 0}},
        // 2000-02-29 23:59:59.999, a leap day in a century year.
        {125963423999990000ull, {2000, 2, 2, 29, 23, 59, 59, 999}},
        {133000000000000000ull, {2022, 6, 6, 18, 4, 26, 40, 0}},
    };
    for (const Case& c : cases) {
        const auto converted = fileTimeToSystemTime(c.fileTime);
        ASSERT_TRUE(converted.has_value());
        EXPECT_EQ(*converted, c.systemTime) << c.fileTime.ticks;
        EXPECT_EQ(systemTimeToFileTime(c.systemTime), c.fileTime);
    }
}

TEST(Time, RefusesInvalidFields) {
    // Refused in turn: a year before 1601, February 29 of a non-leap year, month 13, hour 24, day
    // 0 and millisecond 1000.
    const SystemTime invalid[] = {
        {1600, 12, 0, 31, 0, 0, 0, 0}, {2001, 2, 0, 29, 0, 0, 0, 0}, {2000, 13, 0, 1, 0, 0, 0, 0},
        {2000, 1, 0, 1, 24, 0, 0, 0},  {2000, 1, 0, 0, 0, 0, 0, 0},  {2000, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const SystemTime& t : invalid)
        EXPECT_FALSE(systemTimeToFileTime(t).has_value()) << t.year;
    // A tick count with the top bit set is refused as well.
    EXPECT_FALSE(fileTimeToSystemTime({0x8000000000000000ull}).has_value());
}

TEST(Time, UnixRoundTrip) {
    // Nanoseconds are kept only to the 100 ns tick, so 123456700 comes back exactly; a moment
    // before 1601 clamps to tick 0.
    const FileTime t = fileTimeFromUnix(1'700'000'000, 123'456'700);
    const timespec back = unixFromFileTime(t);
    EXPECT_EQ(back.tv_sec, 1'700'000'000);
    EXPECT_EQ(back.tv_nsec, 123'456'700);
    EXPECT_EQ(fileTimeFromUnix(-20'000'000'000).ticks, 0u);
}

TEST(Time, ConvertsAtTheEpochs) {
    EXPECT_EQ(fileTimeFromUnix(0).ticks, 116444736000000000ULL);
    EXPECT_EQ(unixFromFileTime(FileTime{116444736000000000ULL}).tv_sec, 0);
    // Unix second -11644473600 is tick 0, so one second earlier clamps to 0.
    EXPECT_EQ(fileTimeFromTimespec(timespec{-11644473600LL - 1, 0}).ticks, 0u);
    const timespec back = unixFromFileTime(fileTimeFromTimespec(timespec{1234567890, 123456700}));
    EXPECT_EQ(back.tv_sec, 1234567890);
    EXPECT_EQ(back.tv_nsec, 123456700);
}

TEST(Time, LocalTimeFollowsTheHostTimeZone) {
    // TZ is saved and restored, with tzset called after each change, so the C library rereads the
    // zone and later tests see the host setting.
    const char* saved = std::getenv("TZ");
    const std::string savedValue = saved ? saved : "";
    setenv("TZ", "Europe/Moscow", 1);
    tzset();
    // 2022-01-01 12:00 UTC is 15:00 in Moscow (UTC+3, no daylight saving since 2014).
    const FileTime utc = *systemTimeToFileTime({2022, 1, 6, 1, 12, 0, 0, 0});
    const FileTime local = fileTimeToLocal(utc);
    EXPECT_EQ(fileTimeToSystemTime(local)->hour, 15);
    EXPECT_EQ(localToFileTime(local), utc);
    if (saved) {
        setenv("TZ", savedValue.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace zavro::sys
