/*
 * Checks the printf-style format against expected UTF-16 output; on failure the expected text is
 * printed as UTF-8 so it can be read.
 */
#include <gtest/gtest.h>

#include "platform/text/Format.h"
#include "platform/text/Utf.h"

namespace zavro::text {
namespace {

TEST(Format, FormatsLikePrintf) {
    struct Case {
        WString actual;
        WStringView expected;
    };
    const WString wide = u"\u0424\u0430\u0439\u043b";
    // %s takes wide text and %hs narrow text. An integer's width comes from the argument itself,
    // so %X prints all of a 64-bit value while %u of the int -1 wraps to 4294967295.
    const Case cases[] = {
        {format(u"%d %i %u", -5, 7, 3000000000u), u"-5 7 3000000000"},
        {format(u"%x %X %04x %#x %o", 255, 255, 0x1f, 255, 8), u"ff FF 001f 0xff 10"},
        {format(u"[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42),
         u"[   42][42   ][-0042][+42][ 42]"},
        {format(u"[%.3d][%8.3d]", 7, -7), u"[007][    -007]"},
        {format(u"%s and %hs", wide, "ascii"), u"\u0424\u0430\u0439\u043b and ascii"},
        {format(u"[%10s][%-4s][%.2s]", u"abc", u"ab", u"abcdef"), u"[       abc][ab  ][ab]"},
        {format(u"%c%c%hc", u'\u0416', u'a', 'z'), u"\u0416az"},
        {format(u"%.2f %f %e", 3.14159, 1.5, 12345.678), u"3.14 1.500000 1.234568e+04"},
        {format(u"%*d|%-*d|%.*s", 4, 1, 3, 2, 2, u"xyz"), u"   1|2  |xy"},
        {format(u"100%% done"), u"100% done"},
        {format(u"%I64d %lld %ld %hd", std::int64_t{1} << 40, -1LL, 5L, 3),
         u"1099511627776 -1 5 3"},
        {format(u"%u", -1), u"4294967295"},
        {format(u"%X", std::uint64_t{0xABCDEF0123}), u"ABCDEF0123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << toUtf8(c.expected);
}

TEST(Format, MissingAndMismatchedArgumentsAreSafe) {
    // A conversion with no argument prints nothing, and one given the wrong type prints 0 or empty
    // text instead of reading past the arguments.
    EXPECT_EQ(format(u"a%db%sc"), u"abc");
    EXPECT_EQ(format(u"%d", u"text"), u"0");
    EXPECT_EQ(format(u"%s", 12), u"");
    EXPECT_EQ(format(u"trailing %"), u"trailing %");
    // An unknown conversion is copied as it stands and takes no argument, so 3 goes to %d.
    EXPECT_EQ(format(u"%y%d", 3), u"%y3");
    EXPECT_EQ(format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
}

TEST(Format, EightBitTextUsesTheAnsiCodePage) {
    EXPECT_EQ(format(u"%hs", "\xCF\xF0\xE8"), u"\u041f\u0440\u0438");
    EXPECT_EQ(format(u"%S", std::string("ok")), u"ok");
}

}  // namespace
}  // namespace zavro::text
