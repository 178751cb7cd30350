/*
 * Checks parseListingLine against single LIST lines in the "UNIX", "Windows_NT" and "pSOSytem"
 * styles. It also checks the ListingParser that splits a stream of text into such lines, and the
 * findEntry and isSafeEntryName helpers. Each call takes a reference date that stands for today,
 * and that date decides the year of listing dates that give only a month and day. Results are
 * compared as text through dateOf, so one string checks both the date and the time of day.
 */
#include <gtest/gtest.h>

#include "ftp/ListingParser.h"
#include "platform/text/Utf.h"

namespace zavro::ftp {
namespace {

// Sets only the year, month and day, because the parser uses it just to pick the year when a
// listing line gives a time in place of a year.
sys::SystemTime localDate(int year, int month, int day) {
    sys::SystemTime time;
    time.year = static_cast<std::uint16_t>(year);
    time.month = static_cast<std::uint16_t>(month);
    time.day = static_cast<std::uint16_t>(day);
    return time;
}

// Renders lastWriteTime as "YYYY-MM-DD HH:MM". It gives "-" when the conversion fails or the time
// is zero ticks, so an entry without any date compares equal to the default date of LineCase.
std::string dateOf(const FtpEntry& entry) {
    const auto time = sys::fileTimeToSystemTime(entry.lastWriteTime);
    if (!time || entry.lastWriteTime.ticks == 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", time->year, time->month, time->day,
                  time->hour, time->minute);
    return text;
}

// Holds one listing line and what parsing it must give. When listed is false, no entry is expected
// and the other fields are unused. The defaults suit entries that carry no date, such as the
// pSOSytem lines, whose expected date stays "-".
struct LineCase {
    const char* system;
    const char* line;
    bool listed;
    std::u16string name = u"";
    bool directory = false;
    std::uint64_t size = 0;
    std::string date = "-";
};

TEST(ListingParserTest, ReadsTheLinesOfEachFormat) {
    // With 10 February 2004 as today, "Jan 15 12:00" lands in 2004, while "Dec 24 18:00" would
    // fall in the future and so lands in 2003.
    const sys::SystemTime february = localDate(2004, 2, 10);
    const LineCase cases[] = {
        {"UNIX", "total 12", false},
        {"UNIX", "drwxr-xr-x 2 user group 512 Mar 3 2003 pub", true, u"pub", true, 512,
         "2003-03-03 00:00"},
        {"UNIX", "-rw-r--r-- 1 user 1234 Jan 15 12:00 my file.txt", true, u"my file.txt", false,
         1234, "2004-01-15 12:00"},
        {"UNIX", "-rw-r--r-- 1 user group 1234 Dec 24 18:00 old.txt", true, u"old.txt", false, 1234,
         "2003-12-24 18:00"},
        {"UNIX", "-rw-r--r-- 1 u g 6442450944 Jan 1 2004 big.iso", true, u"big.iso", false,
         6442450944ull, "2004-01-01 00:00"},
        {"UNIX", "lrwxrwxrwx 1 user group 7 Jan 15 12:00 link -> target", false},
        {"UNIX", "srwxrwxrwx 1 user group 0 Jan 15 12:00 socket", false},
        {"UNIX", "drwxr-xr-x 2 user group 512 Mar 3 2003 .", false},
        {"UNIX", "drwxr-xr-x 2 user group 512 Mar 3 2003 ..", false},
        {"UNIX", "-rw-r--r-- 1 user group 12 Foo 3 2003 bad-month", false},
        {"UNIX", "-rw-r--r-- 1 user group", false},
        {"Windows_NT", "12-31-99 11:59PM 1024 a.txt", true, u"a.txt", false, 1024,
         "1999-12-31 23:59"},
        {"Windows_NT", "01-01-00 12:05AM <DIR> dir", true, u"dir", true, 0, "2000-01-01 00:05"},
        {"Windows_NT", "02-29-04 12:30PM   77   two  spaces", true, u"two  spaces", false, 77,
         "2004-02-29 12:30"},
        {"Windows_NT", "01-01-00 12:05AM <DIR> .", false},
        {"Windows_NT", "01-01-00 12:05AM <DIR> ..", false},
        {"Windows_NT", "1-1-0 1:05AM 5 short-date", false},
        {"Windows_NT", "-rw-r--r-- 1 user group 9 Jan 15 12:00 unix.txt", true, u"unix.txt", false,
         9, "2004-01-15 12:00"},
        {"pSOSytem", "drwxrwxrwx 1 0 0 folder", true, u"folder", true, 0},
        {"pSOSytem", "-rw-rw-rw- 1 0 4096 file.bin", true, u"file.bin", false, 4096},
        {"", "-rw-r--r-- 1 user group 1234 Jan 15 12:00 unknown-system.txt", false},
    };
    for (const LineCase& c : cases) {
        const auto entry = parseListingLine(c.system, c.line, february);
        // The assertion stops the test at the first line whose presence is wrong, because the
        // field checks below need an entry.
        ASSERT_EQ(entry.has_value(), c.listed) << c.system << ": " << c.line;
        if (!entry)
            continue;
        EXPECT_EQ(entry->name, c.name) << c.line;
        EXPECT_EQ(entry->isDirectory(), c.directory) << c.line;
        EXPECT_EQ(entry->size, c.size) << c.line;
        EXPECT_EQ(dateOf(*entry), c.date) << c.line;
        // The parser is expected to fill the creation and access times from the same single
        // listing date.
        EXPECT_EQ(entry->creationTime, entry->lastWriteTime);
        EXPECT_EQ(entry->lastAccessTime, entry->lastWriteTime);
    }
}

// Take 5 December 2010 as today: "Feb 1" has already passed, so it stays in 2010. Take 5 February
// 2010 as today: "Dec 24" would still be ahead, so it moves back to 2009.
TEST(ListingParserTest, PlacesDatesWithoutAYearWithinTheLastYear) {
    const char* line = "-rw-r--r-- 1 u g 1 Feb 1 08:00 f";
    EXPECT_EQ(dateOf(*parseListingLine("UNIX", line, localDate(2010, 12, 5))), "2010-02-01 08:00");
    EXPECT_EQ(dateOf(*parseListingLine("UNIX", "-rw-r--r-- 1 u g 1 Dec 24 18:00 f",
                                       localDate(2010, 2, 5))),
              "2009-12-24 18:00");
}

// In "rwsr-x--T", the owner's "s" is expected to count as execute along with read and write. The
// group's "r-x" gives read and execute. The others' capital "T" gives the special bit without
// execute. The leading dot of ".profile" adds Hidden.
TEST(ListingParserTest, ReadsPermissionsAndHiddenNames) {
    const auto entry =
        parseListingLine("UNIX", "-rwsr-x--T 1 u g 1 Jan 1 2000 .profile", localDate(2004, 1, 1));
    ASSERT_TRUE(entry);
    const std::uint32_t owner = attr::OwnerRead | attr::OwnerWrite | attr::OwnerExecute;
    const std::uint32_t group = (attr::OwnerRead | attr::OwnerExecute) << attr::GroupShift;
    const std::uint32_t others = attr::OwnerSpecial << attr::OthersShift;
    EXPECT_EQ(entry->attributes, attr::Hidden | owner | group | others);

    // A lowercase "t" for others sets both the special bit and execute, unlike the capital "T"
    // above.
    const auto sticky =
        parseListingLine("UNIX", "drwxrwxrwt 1 u g 1 Jan 1 2000 tmp", localDate(2004, 1, 1));
    ASSERT_TRUE(sticky);
    EXPECT_NE(sticky->attributes & (attr::OwnerSpecial << attr::OthersShift), 0u);
    EXPECT_NE(sticky->attributes & (attr::OwnerExecute << attr::OthersShift), 0u);
}

TEST(ListingParserTest, SplitsLinesAsTheyArriveAndDropsAnUnfinishedLastLine) {
    ListingParser parser("Windows_NT", localDate(2004, 6, 1));
    // The "a.txt" line arrives in two feeds and its CRLF in two more, so lines must be joined
    // across calls. "total 3" yields no entry.
    parser.feed("total 3\r\n-rw-r--r-- 1 u g 5 Jan 1 2000 a");
    parser.feed(".txt\r");
    // A lone LF also ends a line. The Windows_NT parser accepts both this line and the UNIX style
    // line before it.
    parser.feed("\n01-01-00 12:05AM <DIR> sub\n");
    // This last line has no line end, so it is never parsed and only two entries result.
    parser.feed("01-01-00 12:05AM 3 unfinished");
    const FtpEntryList& entries = parser.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, u"a.txt");
    EXPECT_EQ(entries[1].name, u"sub");
    EXPECT_TRUE(entries[1].isDirectory());
}

TEST(FtpEntryTest, FindsTheLastEntryOfANameAndTellsSafeNames) {
    FtpEntryList list(3);
    list[0].name = u"a";
    list[1].name = u"A";
    list[2].name = u"a";
    list[2].size = 7;
    // The list holds "a" twice, and size 7 shows that the later of the two is returned.
    ASSERT_NE(findEntry(list, u"a"), nullptr);
    EXPECT_EQ(findEntry(list, u"a")->size, 7u);
    EXPECT_EQ(findEntry(list, u"b"), nullptr);

    // The empty name, "." and "..", and any name holding a slash or backslash are refused. Names
    // made of dots are accepted when they are neither "." nor "..".
    for (const WStringView bad : {u"", u".", u"..", u"../x", u"a/b", u"a\\b", u"\\"})
        EXPECT_FALSE(isSafeEntryName(bad)) << text::toUtf8(bad);
    for (const WStringView good : {u"a", u"...", u"..a", u".profile", u"a b"})
        EXPECT_TRUE(isSafeEntryName(good)) << text::toUtf8(good);
}

}  // namespace
}  // namespace zavro::ftp
