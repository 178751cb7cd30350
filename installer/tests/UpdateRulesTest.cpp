/*
 * Tests the rules the installer applies to list values. These are resolving an address against the
 * base, splitting comma lists, checking install names, parsing a detect rule made of a path and a
 * day.month.year date, and showing a version number as text.
 */
#include <gtest/gtest.h>

#include "installer/UpdateRules.h"
#include "platform/text/Utf.h"

using namespace zavro;
using namespace zavro::installer;

namespace {

TEST(UpdateRules, AddressesWithASchemeStandAsTheyAre) {
    const WStringView base = u"http://127.0.0.1:8080/ppc/update/";
    struct Case {
        const char16_t* address;
        const char16_t* expected;
    };
    for (const Case c : {
             Case{u"http://h/a.cab", u"http://h/a.cab"},
             Case{u"https://h/a.cab", u"https://h/a.cab"},
             Case{u"HTTPS://h/a.cab", u"HTTPS://h/a.cab"},
             Case{u"a.cab", u"http://127.0.0.1:8080/ppc/update/a.cab"},
             Case{u"ftp://h/a.cab", u"http://127.0.0.1:8080/ppc/update/ftp://h/a.cab"},
             Case{u"", u"http://127.0.0.1:8080/ppc/update/"},
         }) {
        SCOPED_TRACE(text::toUtf8(c.address));
        EXPECT_EQ(resolveAddress(base, c.address), c.expected);
    }
}

TEST(UpdateRules, ListsSkipBlanksAndTabsBeforeNames) {
    // Blanks and tabs before each name are skipped and empty entries are dropped. Non-ASCII names
    // are kept as they are.
    EXPECT_EQ(splitList(u"[A], [B],\t[C]"), (std::vector<WString>{u"[A]", u"[B]", u"[C]"}));
    EXPECT_EQ(splitList(u"English,Русский"), (std::vector<WString>{u"English", u"Русский"}));
    EXPECT_EQ(splitList(u"[A],, ,[B]"), (std::vector<WString>{u"[A]", u"[B]"}));
    EXPECT_TRUE(splitList(u"").empty());
}

TEST(UpdateRules, InstallNamesThatCouldLeaveTheirFolderAreRefused) {
    for (const WStringView good : std::initializer_list<WStringView>{u"Zavro Explorer", u"Zavro.Today", u"a-b_c 2"})
        EXPECT_TRUE(isSafeInstallName(good)) << text::toUtf8(good);
    // Refused names are the empty one, any "..", either slash, a colon, control characters
    // including DEL, and an embedded NUL. The NUL case gives its length of 3 explicitly so the
    // view keeps the character after it.
    for (const WStringView bad :
         std::initializer_list<WStringView>{u"", u"..", u"a..b", u"..\\Windows", u"a\\b", u"a/b", u"C:x", u"a\tb", u"a\nb",
          u"a\x7f", WStringView(u"a\0b", 3)})
        EXPECT_FALSE(isSafeInstallName(bad)) << text::toUtf8(bad);
}

// The Case defaults only matter for refused rules, whose fields are never compared.
TEST(UpdateRules, DetectRulesNeedAPathAndARealDate) {
    struct Case {
        const char16_t* value;
        bool valid;
        const char16_t* path = u"";
        int day = 0, month = 0, year = 0;
    };
    // In "\\Windows\\z.dll, 1.2.2024" the blank after the comma is allowed, giving day 1, month 2
    // and year 2024. "a...b.exe" passes, but a ".." part climbing out, as in "bin\\..", is
    // refused. A date must exist in the calendar (31.2 fails) and have exactly three numeric
    // parts. Its year must lie in range, so 1500 and 999999 fail.
    for (const Case c : {
             Case{u"Zavro.exe,31.12.2005", true, u"Zavro.exe", 31, 12, 2005},
             Case{u"\\Windows\\z.dll, 1.2.2024", true, u"\\Windows\\z.dll", 1, 2, 2024},
             Case{u"a...b.exe,1.1.2001", true, u"a...b.exe", 1, 1, 2001},
             Case{u"Zavro.exe,31.2.2005", false},
             Case{u"Zavro.exe,0.1.2005", false},
             Case{u"Zavro.exe,1.13.2005", false},
             Case{u"Zavro.exe,1.1", false},
             Case{u"Zavro.exe,1.1.2005.7", false},
             Case{u"Zavro.exe,1.1.2005x", false},
             Case{u"Zavro.exe,a.1.2005", false},
             Case{u"Zavro.exe,1.1.1500", false},
             Case{u"Zavro.exe,1.1.999999", false},
             Case{u"Zavro.exe", false},
             Case{u",1.1.2005", false},
             Case{u"..\\Zavro.exe,1.1.2005", false},
             Case{u"bin/../../Zavro.exe,1.1.2005", false},
             Case{u"bin\\..,1.1.2005", false},
         }) {
        SCOPED_TRACE(text::toUtf8(c.value));
        const auto rule = parseDetectRule(c.value);
        ASSERT_EQ(rule.has_value(), c.valid);
        if (!rule)
            continue;
        EXPECT_EQ(rule->path, c.path);
        EXPECT_EQ(rule->day, c.day);
        EXPECT_EQ(rule->month, c.month);
        EXPECT_EQ(rule->year, c.year);
    }
}

// The number is shown divided by 100, always with two decimals: 7 gives 0.07 and 1210 gives 12.10.
TEST(UpdateRules, VersionsShowWithTwoDecimals) {
    EXPECT_EQ(versionText(125), u"1.25");
    EXPECT_EQ(versionText(100), u"1.00");
    EXPECT_EQ(versionText(7), u"0.07");
    EXPECT_EQ(versionText(1210), u"12.10");
}

}  // namespace
