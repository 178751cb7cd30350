/*
 * Tests the update-list parser and its lookups. A table of cases checks how lines end, how
 * comments, blanks and control characters are cut, and which section or key wins. Separate tests
 * cover the size limit, reading integers with a default, and cutting text to a field size. Each
 * case parses text with UpdateList::parse and then asks value, integer or text for a section and
 * key.
 */
#include <gtest/gtest.h>

#include <string>

#include "installer/UpdateList.h"
#include "platform/text/Utf.h"

using namespace zavro;
using namespace zavro::installer;

namespace {

UpdateList parsed(std::string_view text) {
    auto list = UpdateList::parse(text);
    EXPECT_TRUE(list.ok());
    return std::move(list).value();
}

// expected is nullopt when the key must not be found, and an empty string when it is found with no
// value.
struct LookupCase {
    const char* name;
    std::string text;
    const char16_t* section;
    const char16_t* key;
    std::optional<WString> expected;
};

class UpdateListLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(UpdateListLookup, FindsTheValue) {
    const LookupCase& c = GetParam();
    const UpdateList list = parsed(c.text);
    const auto found = list.value(c.section, c.key);
    // Presence is compared first, so a missing key and an empty value are told apart.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
        EXPECT_EQ(WString(*found), *c.expected);
    }
}

// The lambda turns case names into test names, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateListLookup,
    testing::Values(
        LookupCase{"CrLf", "[General]\r\nVersion=120\r\n", u"[General]", u"Version", u"120"},
        LookupCase{"CrOnly", "[General]\rVersion=120\r", u"[General]", u"Version", u"120"},
        // An LF alone ends no line: the whole file is one section line.
        LookupCase{"LfOnlyIsOneLine", "[General]\nVersion=120\n", u"[General]", u"Version",
                   std::nullopt},
        LookupCase{"NoLineEndAtTheEnd", "[General]\r\nVersion=7", u"[General]", u"Version", u"7"},
        LookupCase{"CommentCut", "[A]\r\nName=Zavro ; the name\r\n", u"[A]", u"Name", u"Zavro"},
        LookupCase{"CommentOnlyValueIsEmpty", "[A]\r\nName=;x\r\n", u"[A]", u"Name", u""},
        LookupCase{"CommentedOutLine", "[A]\r\n;Name=x\r\n", u"[A]", u"Name", std::nullopt},
        LookupCase{"TrimsControlsAndBlanks", "\t [A]\x01\r\n \tName \t=\x1f Zavro Explorer \t\r\n",
                   u"[A]", u"Name", u"Zavro Explorer"},
        LookupCase{"SplitsAtFirstEquals", "[A]\r\nURL=http://h/?a=b\r\n", u"[A]", u"URL",
                   u"http://h/?a=b"},
        LookupCase{"KeyWithoutValue", "[A]\r\nFlag\r\n", u"[A]", u"Flag", u""},
        LookupCase{"SectionCutAfterBracket", "[A] trailing\r\nK=1\r\n", u"[A]", u"K", u"1"},
        LookupCase{"BracketWithoutCloseIsAKey", "[A]\r\n[B=1\r\n", u"[A]", u"[B", u"1"},
        LookupCase{"SectionNameWithoutRegardToCase", "[general]\r\nversion=5\r\n", u"[GENERAL]",
                   u"VERSION", u"5"},
        LookupCase{"FirstKeyWins", "[A]\r\nK=1\r\nK=2\r\n", u"[A]", u"K", u"1"},
        // The first section of the name is the only one looked into.
        LookupCase{"FirstSectionWins", "[A]\r\nK=1\r\n[a]\r\nK=2\r\nL=3\r\n", u"[A]", u"L",
                   std::nullopt},
        LookupCase{"KeysBeforeAnySectionAreUnreachable", "K=1\r\n[A]\r\n", u"[A]", u"K",
                   std::nullopt},
        LookupCase{"OtherSectionsKeysNotSeen", "[A]\r\n[B]\r\nK=1\r\n", u"[A]", u"K",
                   std::nullopt},
        LookupCase{"NulEndsTheText", std::string("[A]\r\nK=1\0\r\nL=2\r\n", 16), u"[A]", u"L",
                   std::nullopt},
        // Single-byte text becomes wide text through the device's ANSI page.
        LookupCase{"AnsiText", "[A]\r\nName=\xcf\xf0\xe8\r\n", u"[A]", u"Name", u"При"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateList, SizeRuleLeavesRoomForTheTerminator) {
    const std::string head = "[General]\r\nVersion=120\r\n;";
    // The text is padded with a comment to one byte under kListBufferSize, leaving the last byte
    // for the terminator. Making the padding a comment keeps it out of any key.
    std::string text = head + std::string(kListBufferSize - 1 - head.size(), 'x');
    ASSERT_EQ(text.size(), kListBufferSize - 1);
    auto fits = UpdateList::parse(text);
    ASSERT_TRUE(fits.ok());
    EXPECT_EQ(fits->integer(u"[General]", u"Version", 0), 120);

    // At exactly kListBufferSize bytes there is no room for the terminator, so parsing is refused.
    // One byte more is refused too.
    text += 'x';
    EXPECT_EQ(UpdateList::parse(text).error(), err::InsufficientBuffer);
    text += 'x';
    EXPECT_EQ(UpdateList::parse(text).error(), err::InsufficientBuffer);
}

// Digits are read from the start of the value: "42abc" gives 42 and "-3" keeps its sign. No
// leading digits, an empty value, a missing key, or a value too large for int all give the default
// 100.
TEST(UpdateList, IntegersTakeTheDefaultWhenMissingOrNotANumber) {
    const UpdateList list = parsed(
        "[A]\r\nGiven=125\r\nComment=;125\r\nWord=abc\r\nTail=42abc\r\nNegative=-3\r\n"
        "Huge=99999999999\r\n");
    struct Case {
        const char16_t* key;
        int expected;
    };
    for (const Case c : {Case{u"Given", 125}, Case{u"Comment", 100}, Case{u"Word", 100},
                         Case{u"Tail", 42}, Case{u"Negative", -3}, Case{u"Huge", 100},
                         Case{u"Missing", 100}}) {
        SCOPED_TRACE(text::toUtf8(c.key));
        EXPECT_EQ(list.integer(u"[A]", c.key, 100), c.expected);
    }
}

TEST(UpdateList, TextsAreCutToTheirField) {
    const UpdateList list = parsed("[A]\r\nName=" + std::string(100, 'n') + "\r\n");
    // The field size counts the terminator, so a field of 64 keeps 63 of the 100 characters.
    EXPECT_EQ(list.text(u"[A]", u"Name", 64), WString(63, u'n'));
    EXPECT_EQ(list.text(u"[A]", u"Missing", 64), u"");
    // A field size of zero yields empty text rather than an error.
    EXPECT_EQ(list.text(u"[A]", u"Name", 0), u"");
}

}  // namespace
