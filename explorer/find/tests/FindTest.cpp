/*
 * Tests for the device file search. It covers name filters built from ";"-separated patterns, text
 * found in 8-bit and UTF-16 content and across read blocks, whole-word hits, and size, date and
 * attribute tests. It also checks that the walk copes with links, pipes and stop requests. The
 * FindTest fixture writes host files into a TestDevice's store and runs searchFolder on the device
 * path "\Docs". The first callback gathers the hits, and the third callback answers whether the
 * walk should stop.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "find/FileSearch.h"
#include "platform/text/Utf.h"
#include "testing/TestDevice.h"

namespace zavro::find {
namespace {

using testing::TestDevice;

// Little-endian: the low byte of each unit comes first, then the high byte. A byte-order mark
// appears only when the text itself begins with u"\xFEFF".
std::string utf16(const std::u16string& text) {
    std::string bytes;
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

class FindTest : public ::testing::Test {
protected:
    // The default content "x" makes a non-empty file, so the file exists even in tests that only
    // look at names.
    void write(const std::string& path, const std::string& content = "x") {
        TestDevice::writeHostFile(m_device.store() / path, content);
    }
    // The device paths the search finds below `folder`, sorted.
    std::vector<std::string> find(const FindCriteria& criteria, WStringView folder = u"\\Docs") {
        std::vector<std::string> found;
        // The two empty callbacks leave the search running to its end; the third slot is the stop
        // test used in the stopping tests below.
        searchFolder(folder, criteria,
                     {[&](const WString& path, const fs::FindData&) {
                          found.push_back(text::toUtf8(path));
                          return true;
                      },
                      {},
                      {}});
        // Sorting makes the comparisons independent of the order in which the walk meets entries.
        std::sort(found.begin(), found.end());
        return found;
    }
    static FindCriteria named(WStringView filter) {
        FindCriteria criteria;
        criteria.names = NameFilter::parse(filter);
        return criteria;
    }
    static FindCriteria containing(WStringView text, bool wholeWords = false,
                                   bool caseSensitive = false) {
        FindCriteria criteria;
        // The arguments go in the order text, whole words, case sensitive; both flags are off by
        // default.
        criteria.text.emplace(text, wholeWords, caseSensitive);
        return criteria;
    }
    TestDevice m_device;
};

TEST(NameFilterTest, PartsPatternsAndWhatTestsNothing) {
    struct Case {
        std::u16string filter, name;
        bool matches;
    };
    const Case cases[] = {
        {u"doc", u"MyDocument.txt", true},  // a plain part matches inside the name
        {u";;*.txt;", u"notes.TXT", true},  // runs of ";" count as one
        {u";;*.txt;", u"notes.doc", false},
        {u"*.jpg;*.png", u"a.png", true},
        {u"a?c", u"abc", true},
        {u"a?c", u"abbc", false},
        {u"*.*", u"README", true},
        {u"*", u"anything", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameFilter::parse(c.filter).matches(c.name), c.matches)
            << text::toUtf8(c.filter) << " ~ " << text::toUtf8(c.name);
    }
    // "*.*" tests nothing, so it passes every name, even "README", which has no dot, as the table
    // shows.
    EXPECT_TRUE(NameFilter::parse(u"*.*").testsNothing());
    // A filter made to backtrack a lot still answers at once.
    const std::u16string hostile = u"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    // The name is 200 'a's with no 'b', so every split must fail. Exhaustive backtracking over
    // twenty stars would take exponential time here.
    EXPECT_FALSE(NameFilter::parse(hostile).matches(std::u16string(200, u'a')));
}

TEST_F(FindTest, NamesAreFoundInEveryFolderBelow) {
    write("Docs/Document.txt");
    write("Docs/Sub/old.txt");
    write("Docs/Sub/pic.jpg");
    EXPECT_EQ(find(named(u"*.txt")),
              (std::vector<std::string>{"\\Docs\\Document.txt", "\\Docs\\Sub\\old.txt"}));
    EXPECT_EQ(find(named(u"doc")), std::vector<std::string>{"\\Docs\\Document.txt"});
    // A folder whose name passes is a hit of its own when no text or size test is on.
    EXPECT_EQ(find(named(u"sub")), std::vector<std::string>{"\\Docs\\Sub"});
}

TEST_F(FindTest, TextIsFoundInEightBitUtf16AndAcrossBlockBorders) {
    write("Docs/plain.txt", "nothing here, but a Needle in the hay");
    write("Docs/wide.txt", utf16(u"\xFEFF"
                                 u"the needle, in UTF-16"));
    // The UTF-16 text starts at the odd offset 1 and is in capitals, so odd alignments and the
    // default case-insensitive match are both needed.
    write("Docs/odd.bin", "\x01" + utf16(u"NEEDLE"));
    // The needle starts 3 bytes before offset 128 * 1024, so its first three bytes and its last
    // three bytes lie on opposite sides.
    write("Docs/border.bin", std::string(128 * 1024 - 3, 'x') + "needle" + std::string(10, 'x'));
    write("Docs/wideBorder.bin",
          std::string(128 * 1024 - 5, 'x') + utf16(u"needle") + std::string(10, 'x'));
    write("Docs/none.txt", "need le");
    EXPECT_EQ(
        find(containing(u"needle")),
        (std::vector<std::string>{"\\Docs\\border.bin", "\\Docs\\odd.bin", "\\Docs\\plain.txt",
                                  "\\Docs\\wide.txt", "\\Docs\\wideBorder.bin"}));
    // A case-sensitive "Needle" leaves only plain.txt; the other files hold "needle" or "NEEDLE".
    EXPECT_EQ(find(containing(u"Needle", false, true)),
              std::vector<std::string>{"\\Docs\\plain.txt"});
}

// A whole word has no letter or digit on either side: "bobcat." is no hit for "cat".
TEST_F(FindTest, WholeWordsLookAtBothSides) {
    struct Case {
        std::string content;
        bool hit;
    };
    const Case cases[] = {
        {"the cat.", true},
        {"cat", true},
        {"cats", false},
        {"bobcat.", false},
        {"(cat)", true},
        {"2cat", false},
        {utf16(u"a cat!"), true},
        {utf16(u"bobcat"), false},
        // The word ends exactly where a block ends and the next begins with a letter.
        {std::string(128 * 1024 - 4, ' ') + "cats", false},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same f.txt, so each search sees only that case's content.
        write("Docs/f.txt", c.content);
        EXPECT_EQ(find(containing(u"cat", true)).size(), c.hit ? 1u : 0u) << c.content.size();
    }
}

TEST_F(FindTest, SizeDateAndAttributeTests) {
    write("Docs/small.bin", std::string(1023, 's'));
    write("Docs/one.bin", std::string(1024, 'o'));
    write("Docs/almost.bin", std::string(2047, 'a'));
    write("Docs/two.bin", std::string(2048, 't'));
    FindCriteria equal;
    // With 1 and 10, the sizes 1024 and 2047 pass Equal, but 1023 and 2048 do not, so the test
    // compares sizes in whole units of 1 << 10.
    equal.size = SizeTest{SizeOperator::Equal, 1, 10};
    EXPECT_EQ(find(equal), (std::vector<std::string>{"\\Docs\\almost.bin", "\\Docs\\one.bin"}));
    FindCriteria less;
    less.size = SizeTest{SizeOperator::Less, 1, 10};
    // Less with the same operand leaves only the 1023-byte file.
    EXPECT_EQ(find(less), std::vector<std::string>{"\\Docs\\small.bin"});
    // Operands past 64 bits do not wrap.
    EXPECT_TRUE((SizeTest{SizeOperator::Less, std::uint64_t{1} << 50, 20}).passes(1ull << 62));

    // A date range holds whole days: the file written now lies within today.
    const sys::FileTime now = sys::currentFileTime();
    FindCriteria range;
    // A count of 0 gives the start of today, and dateTo adds one day minus one tick, so all four
    // files written now fall in range.
    range.dateFrom = modifiedSinceThreshold(now, 0, 2);
    range.dateTo = sys::FileTime{range.dateFrom.ticks + 864'000'000'000 - 1};
    EXPECT_EQ(find(range).size(), 4u);
    // The range moves to the whole previous day, ending one tick before today starts, so no file
    // matches.
    range.dateTo = sys::FileTime{range.dateFrom.ticks - 1};
    range.dateFrom = sys::FileTime{range.dateTo.ticks - 864'000'000'000};
    EXPECT_TRUE(find(range).empty());

    FindCriteria readOnly;
    readOnly.attributes = attrib::ReadOnly;
    // Removing the owner's write permission makes the host file read-only, and the search reports
    // it as having the ReadOnly attribute.
    std::filesystem::permissions(m_device.store() / "Docs" / "two.bin",
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(find(readOnly), std::vector<std::string>{"\\Docs\\two.bin"});
}

TEST(FindThresholdTest, WithinTheLastDaysCountsFromTheStartOfToday) {
    const sys::FileTime now = sys::currentFileTime();
    const sys::FileTime since = modifiedSinceThreshold(now, 1, 2);
    const std::uint64_t day = 864'000'000'000;
    const std::uint64_t localSince = sys::fileTimeToLocal(since).ticks;
    EXPECT_EQ(localSince % day, 0u);  // midnight, local time
    // With a count of 1, the threshold lies more than one day and at most two days back: the start
    // of yesterday.
    EXPECT_GT(now.ticks - since.ticks, day - 1);
    EXPECT_LE(now.ticks - since.ticks, 2 * day);
    // A count of 5 with the third argument 0 is an exact offset of 5 * 600'000'000 ticks from now,
    // with no rounding to midnight.
    EXPECT_EQ(modifiedSinceThreshold(now, 5, 0).ticks, now.ticks - 5 * 600'000'000ull);
}

// Links are not walked through and pipes are not read: the search neither loops nor hangs.
TEST_F(FindTest, LinkLoopsAndPipesNeitherHangNorRepeat) {
    write("Docs/a/needle.txt", "needle");
    // "up" points to its own parent, so following it would reach needle.txt again and again.
    // "root" points to the host's root.
    std::filesystem::create_directory_symlink("..", m_device.store() / "Docs" / "a" / "up");
    std::filesystem::create_directory_symlink("/", m_device.store() / "Docs" / "root");
    // Opening a FIFO with no writer can block, so the single hit below shows the pipe is never
    // read.
    ASSERT_EQ(mkfifo((m_device.store() / "Docs" / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(find(containing(u"needle")), std::vector<std::string>{"\\Docs\\a\\needle.txt"});
    EXPECT_EQ(find(named(u"needle*")), std::vector<std::string>{"\\Docs\\a\\needle.txt"});
}

TEST_F(FindTest, StoppingEndsTheWalk) {
    for (int i = 0; i < 50; ++i)
        write("Docs/f" + std::to_string(i) + ".txt");
    int asked = 0;
    // The stop test answers false three times and then true. Exactly three of the fifty files are
    // counted as hits.
    std::uint64_t hits = searchFolder(u"\\Docs", named(u"*.txt"),
                                      {[](const WString&, const fs::FindData&) { return true; },
                                       {},
                                       [&] { return ++asked > 3; }});
    EXPECT_EQ(hits, 3u);
}

TEST_F(FindTest, StoppingEndsTheReadingOfALargeFile) {
    // Far more blocks than the stop lets through; the text lies at the very end.
    write("Docs/large.bin", std::string(4 * 1024 * 1024, 'x') + "needle");
    int asked = 0;
    std::uint64_t hits = searchFolder(u"\\Docs", containing(u"needle"),
                                      {[](const WString&, const fs::FindData&) { return true; },
                                       {},
                                       [&] { return ++asked > 3; }});
    EXPECT_EQ(hits, 0u);
    // The stop test was asked exactly four times, so it is consulted while the file is read and
    // the reading ends at the first true answer.
    EXPECT_EQ(asked, 4);
    // Without a stop test, the same file is found.
    EXPECT_EQ(find(containing(u"needle")), std::vector<std::string>{"\\Docs\\large.bin"});
}

}  // namespace
}  // namespace zavro::find
