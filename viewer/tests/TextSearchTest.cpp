/*
 * Tests findText on single-byte and Unicode text. A SearchRequest holds the pattern, a match-case
 * flag and a whole-phrase flag. Each hit reports the byte offset, the length in bytes, and whether
 * the search went past the end and came round to the start.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "TextSearch.h"

namespace zavro::viewer {
namespace {

TEST(TextSearchTest, SingleByteSearch) {
    const std::string_view text =
        "Alpha beta alphabet. ALPHA! \xC6\xE0\xF0";  // "Жар" in code page 1251
    const struct {
        const char* name;
        SearchRequest request;
        std::size_t start;
        std::optional<std::size_t> offset;
        bool wrapped;
    } cases[] = {
        {"ignores case", {u"ALPHA", false, false}, 0, 0, false},
        {"from the start point", {u"alpha", false, false}, 1, 11, false},
        {"match case", {u"ALPHA", true, false}, 0, 21, false},
        {"whole phrase skips alphabet", {u"alpha", false, true}, 1, 21, false},
        {"wraps to before the start", {u"beta", false, false}, 12, 6, true},
        {"not found", {u"gamma", false, false}, 0, std::nullopt, false},
        {"pattern through the code page", {u"жар", false, false}, 0, 28, false},
        {"pattern longer than the text", {WString(40, u'a'), false, false}, 0, std::nullopt, false},
        {"empty pattern", {u"", false, false}, 0, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument selects Unicode text. The last one is the byte offset where the
        // search begins, so a start of 1 passes over the match at 0, and a start of 12 finds beta
        // at 6 only by wrapping.
        const auto hit = findText(asBytes(text), false, c.request, c.start);
        ASSERT_EQ(hit.has_value(), c.offset.has_value());
        if (hit) {
            EXPECT_EQ(hit->offset, *c.offset);
            EXPECT_EQ(hit->length, c.request.text.size());
            EXPECT_EQ(hit->wrapped, c.wrapped);
        }
    }
}

TEST(TextSearchTest, UnicodeSearchComparesWholeUnits) {
    // After the mark: "xЖy жz"; a byte-wise match at an odd offset must not count.
    const std::string text(
        "\xFF\xFE"
        "x\0\x16\x04y\0 \0\x36\x04z\0",
        14);
    // Case is ignored, so the pattern matches the lowercase z at byte 10. The length counts bytes,
    // two per unit.
    const auto hit = findText(asBytes(text), true, {u"\u0436Z", false, false}, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->offset, 10u);
    EXPECT_EQ(hit->length, 4u);
    // U+1600 would match bytes 3 and 4 if bytes were compared at an odd offset. No hit means only
    // whole, aligned units are compared.
    EXPECT_FALSE(findText(asBytes(text), true, {u"\u1600", true, false}, 0));
    // Starting at byte 6, past the only x, the search wraps and finds it at byte 2, just after the
    // byte-order mark.
    const auto wrapped = findText(asBytes(text), true, {u"x", true, false}, 6);
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(wrapped->wrapped);
    EXPECT_EQ(wrapped->offset, 2u);
}

}  // namespace
}  // namespace zavro::viewer
