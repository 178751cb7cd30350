/*
 * Checks how raw file bytes become the characters shown for one line in the ANSI, Unicode,
 * fixed-length and hex views. Each case wraps bytes with asBytes, passes them to the matching
 * line-text function and compares the result with an expected wide string. placeholderChar
 * supplies the character that stands in for control bytes.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "LineText.h"

namespace zavro::viewer {
namespace {

// A tab always becomes eight blanks, not the blanks up to the next multiple of eight. So "abc\tx"
// gets eight blanks after abc, and two tabs after seven letters give sixteen.
TEST(LineTextTest, TabIsEightBlanksWhereverItStands) {
    const struct {
        std::string_view line;
        WString shown;
    } cases[] = {
        {"\tx", u"        x"},
        {"abc\tx", u"abc        x"},
        {"abcdefg\t\t", u"abcdefg                "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ansiLineText(asBytes(c.line)), c.shown);
    // The Unicode view reads two-byte little-endian units, so these six bytes are the three units
    // a, tab and b.
    EXPECT_EQ(unicodeLineText(asBytes(std::string_view("a\0\t\0b\0", 6))), u"a        b");
}

TEST(LineTextTest, ControlsShowThePlaceholderAndCrIsDropped) {
    const char16_t p = placeholderChar();
    EXPECT_EQ(p, u'\u0452');  // byte 0x90 of the Cyrillic ANSI code page
    // CR is dropped from the line, the control byte 0x01 turns into the placeholder, and a high
    // byte goes through the code page.
    EXPECT_EQ(ansiLineText(asBytes("a\x01\rb\xC0")), WString({u'a', p, u'b', u'\u0410'}));
    EXPECT_EQ(unicodeLineText(asBytes(std::string_view("\x1B\0\r\0\x16\x04", 6))),
              WString({p, u'\u0416'}));
    // The fixed-length view keeps CR and LF and marks every other control.
    EXPECT_EQ(binaryLineText(asBytes("\t\r\n A")), WString({p, u'\r', u'\n', u' ', u'A'}));
}

TEST(LineTextTest, HexLines) {
    const std::string_view file("AB\x00\x7F\xFF", 5);
    const char16_t p = placeholderChar();
    // On the text side, 0x00 shows as the placeholder and 0x7F passes through unchanged.
    EXPECT_EQ(hexLineText(asBytes(file), 0),
              WString(u"00000000: 41 42 00 7f   | AB") + p + u'\x7F');
    // The second line starts at offset 4. Blanks fill the three missing byte columns, so the bar
    // stays in the same column as on a full row.
    EXPECT_EQ(hexLineText(asBytes(file), 1), u"00000004: ff            | \u044F");
    // A full four-byte row comes out exactly kHexLineLength characters long.
    EXPECT_EQ(hexLineText(asBytes(file), 0).size(), kHexLineLength);
    const std::string large(0x1abc0 + 4, 'z');
    EXPECT_EQ(hexLineText(asBytes(large), 0x1abc0 / 4), u"0001abc0: 7a 7a 7a 7a   | zzzz");
}

}  // namespace
}  // namespace zavro::viewer
