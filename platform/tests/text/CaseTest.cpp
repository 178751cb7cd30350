/*
 * Checks case mapping and case-insensitive comparison of UTF-16 text. Ordering follows the
 * upper-case forms of the code units, and equalsNoCase, the prefix and suffix checks and the
 * LessNoCase sort must all agree with it.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/Case.h"

namespace zavro::text {
namespace {

TEST(Case, MapsLatinCyrillicAndGreek) {
    EXPECT_EQ(toUpper(WStringView(u"abc\u00e9\u0436\u0451\u03c3\uff41")),
              u"ABC\u00c9\u0416\u0401\u03a3\uff21");
    EXPECT_EQ(toLower(WStringView(u"ABC\u00c9\u0416\u0401\u03a3")), u"abc\u00e9\u0436\u0451\u03c3");
    // Characters without a one-to-one mapping stay as they are.
    EXPECT_EQ(toUpper(u'\u00df'), u'\u00df');
    EXPECT_EQ(toUpper(u'1'), u'1');
}

TEST(Case, ComparesWithoutRegardToCase) {
    struct Case {
        WStringView a, b;
        int sign;
    };
    // Because 'a' becomes 'A' (0x41) before comparing, '_' (0x5F) ranks higher. U+0401 ranks below
    // U+0435, since the latter upper-cases to U+0415. A string that is a prefix of the other sorts
    // first.
    const Case cases[] = {
        {u"Software", u"SOFTWARE", 0},
        {u"\u041c\u043e\u0438 \u0434\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b",
         u"\u041c\u041e\u0418 \u0414\u041e\u041a\u0423\u041c\u0415\u041d\u0422\u042b", 0},
        {u"abc", u"ABD", -1},
        {u"ab", u"AB c", -1},
        {u"", u"a", -1},
        // Upper-case ordering: '_' (0x5F) sorts after letters, as on the platform.
        {u"_x", u"ax", 1},
        {u"\u0401", u"\u0435", -1},
        // Long shared beginnings, passed in blocks, then a difference of case or of letter.
        {u"file-000123.txt", u"FILE-000123.TXT", 0},
        {u"IMG_00012.jpg", u"img_00013.JPG", -1},
        {u"abcdefghij", u"abcdefgh", 1},
        {u"abcdefgh\u0416", u"ABCDEFGH\u0436", 0},
    };
    for (const Case& c : cases) {
        const int result = compareNoCase(c.a, c.b);
        // Only the sign of compareNoCase is checked, so any magnitude is accepted.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << std::string(c.a.begin(), c.a.end());
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.sign == 0);
    }
}

TEST(Case, PrefixAndSuffixChecks) {
    EXPECT_TRUE(startsWithNoCase(u"MAILTO:someone", u"mailto:"));
    EXPECT_FALSE(startsWithNoCase(u"mail", u"mailto:"));
    EXPECT_TRUE(endsWithNoCase(u"report_DOC", u"_doc"));
    EXPECT_FALSE(endsWithNoCase(u"doc", u"_doc"));
}

TEST(Case, LessNoCaseSortsMixedCaseNames) {
    std::vector<WString> names = {u"beta", u"Alpha", u"_under", u"ALPHA2", u"\u0416\u0443\u043a"};
    std::sort(names.begin(), names.end(), LessNoCase{});
    // Mixed-case names interleave by letter, ALPHA2 follows Alpha because Alpha is its prefix, and
    // both '_' and Cyrillic come after the Latin letters.
    const std::vector<WString> expected = {u"Alpha", u"ALPHA2", u"beta", u"_under",
                                           u"\u0416\u0443\u043a"};
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace zavro::text
