/*
 * Checks UTF-16 to UTF-8 conversion both ways, including a character beyond the BMP held as a
 * surrogate pair, and how malformed input on either side becomes U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/text/Utf.h"

namespace zavro::text {
namespace {

TEST(Utf, RoundTripsAllPlanes) {
    const WString text = u"a\u00e9\u0416\u4e2d\U0001F600z";
    EXPECT_EQ(toUtf8(text), "a\xC3\xA9\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    const WString runs = u"\\My Documents\\\u041f\u0430\u043f\u043a\u0430\\file-0001.txt";
    EXPECT_EQ(fromUtf8(toUtf8(runs)), runs);
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string bytes;
        WString expected;
    };
    // Each byte that cannot start or continue a valid sequence gives its own U+FFFD, so the
    // overlong, surrogate and out-of-range sequences give one per byte.
    const Case cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"between runs of ASCII", "abcdef\x80ghijkl", u"abcdef\uFFFDghijkl"},
        {"truncated sequence", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.name;
        EXPECT_FALSE(isValidUtf8(c.bytes)) << c.name;
    }
}

TEST(Utf, UnpairedSurrogatesEncodeAsReplacement) {
    // Both surrogates are unpaired; the trailing zero ends the string, which is passed as a
    // pointer.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(toUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zavro::text
