/*
 * Checks the DWORD text parser against the 32-bit range and both its decimal and hex forms, then
 * its formatter, then the conversion between CRLF-separated lines and multi-string bytes, which
 * drops empty lines and reports that through its flag.
 */
#include <gtest/gtest.h>

#include "ValueFields.h"
#include "platform/text/Utf.h"

namespace zavro::registryfolders {
namespace {

TEST(ValueFieldsTest, DwordFieldsReadOnlyWhatFitsInThirtyTwoBits) {
    struct Case {
        const char16_t* text;
        bool hex;
        std::optional<std::uint32_t> value;
    };
    // Decimal 4294967295 is the largest value accepted, and one more fails; a sign, a stray letter
    // or a "0x" prefix fails too, while hex allows mixed case.
    const Case cases[] = {
        {u"4294967295", false, 0xFFFFFFFFu},
        {u"4294967296", false, std::nullopt},
        {u"99999999999", false, std::nullopt},
        {u"12a", false, std::nullopt},
        {u"-1", false, std::nullopt},
        {u"ffffFFFF", true, 0xFFFFFFFFu},
        {u"1FFFFFFFF", true, std::nullopt},
        {u"0x10", true, std::nullopt},
        {u"g", true, std::nullopt},
        {u"", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDword(c.text, c.hex, false), c.value) << text::toUtf8(c.text);
    // With its third argument true, an empty text reads as 0 instead of failing.
    EXPECT_EQ(parseDword(u"", false, true), 0u);
    EXPECT_EQ(text::toUtf8(dwordText(255, true)), "FF");
    EXPECT_EQ(text::toUtf8(dwordText(4294967295u, false)), "4294967295");
}

TEST(ValueFieldsTest, MultiStringLinesRoundTripAndLoseOnlyEmptyLines) {
    bool dropped = true;
    const std::vector<std::byte> data = multiStringData(u"one\r\ntwo", dropped);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(text::toUtf8(multiStringLines(data)), "one\r\ntwo");
    // Each line is three characters plus a terminator, four UTF-16 units, and a final terminator
    // follows: 2 bytes × (4 + 4) + 2 = 18.
    EXPECT_EQ(data.size(), 2u * (4 + 4) + 2);

    const std::vector<std::byte> gaps = multiStringData(u"\r\na\r\n\r\nb\r\n", dropped);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(text::toUtf8(multiStringLines(gaps)), "a\r\nb");
    EXPECT_EQ(multiStringData(u"", dropped), (std::vector<std::byte>{std::byte{0}, std::byte{0}}));
}

}  // namespace
}  // namespace zavro::registryfolders
