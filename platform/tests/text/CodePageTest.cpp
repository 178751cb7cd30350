/*
 * Checks decode and encode between UTF-16 and the Ansi and Oem code pages on Cyrillic samples,
 * single characters, unmappable input and all 256 byte values.
 */
#include <gtest/gtest.h>

#include "platform/text/CodePage.h"

namespace zavro::text {
namespace {

TEST(CodePage, DecodesAndEncodesCyrillic) {
    // "Привет" in each code page.
    const WString privet = u"\u041f\u0440\u0438\u0432\u0435\u0442";
    const std::string ansi = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const std::string oem = "\x8F\xE0\xA8\xA2\xA5\xE2";
    EXPECT_EQ(decode(CodePage::Ansi, ansi), privet);
    EXPECT_EQ(decode(CodePage::Oem, oem), privet);
    EXPECT_EQ(encode(CodePage::Ansi, privet), ansi);
    EXPECT_EQ(encode(CodePage::Oem, privet), oem);
}

TEST(CodePage, SpecificCharacters) {
    EXPECT_EQ(decode(CodePage::Ansi, "\xA8\xB8\xB9"), u"\u0401\u0451\u2116");
    EXPECT_EQ(decode(CodePage::Oem, "\xF0\xF1\xC4"), u"\u0401\u0451\u2500");
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    // Each unmappable UTF-16 unit becomes one '?', whatever its script.
    EXPECT_EQ(encode(CodePage::Ansi, u"a\u4e2db\u00e9"), "a?b?");
    EXPECT_FALSE(canEncode(CodePage::Oem, u"\u4e2d"));
    EXPECT_TRUE(canEncode(CodePage::Oem, u"abc\u0416"));
}

TEST(CodePage, EveryByteRoundTrips) {
    for (CodePage page : {CodePage::Ansi, CodePage::Oem}) {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        // Every byte must decode to a character that encodes back to the same byte, so neither
        // page may map two bytes to one character.
        EXPECT_EQ(encode(page, decode(page, all)), all);
    }
}

}  // namespace
}  // namespace zavro::text
