#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "LineIndex.h"

namespace zavro::viewer {
namespace {

std::string utf16(std::u16string_view text) {
    std::string bytes("\xFF\xFE", 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::vector<std::string> lines(std::string_view text, const LineStarts& starts, bool unicode) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto bytes = lineBytes(asBytes(text), starts, i, unicode);
        out.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return out;
}

TEST(LineIndexTest, AnsiLinesBreakAtLineFeed) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\r\n", {"one", "two", ""}},
        {"\n\n", {"", "", ""}},
        {"a\rb\n", {"a\rb", ""}},  // a lone CR stays; the view drops it when drawing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines(c.text, indexAnsiLines(asBytes(c.text)), false), c.lines);
    }
}

TEST(LineIndexTest, UnicodeLinesBreakOnlyAtWholeLineFeedUnits) {
    // U+0A0A holds two LF bytes and U+010A one at an even offset: neither ends a line.
    const std::string text = utf16(u"ab\r\n\u0A0A\u010A\nz");
    const LineStarts starts = indexUnicodeLines(asBytes(text));
    ASSERT_EQ(starts, (LineStarts{2, 10, 16}));
    EXPECT_EQ(lines(text, starts, true),
              (std::vector<std::string>{std::string("a\0b\0", 4), std::string("\n\n\n\x01", 4),
                                        std::string("z\0", 2)}));
}

TEST(LineIndexTest, WrappedLinesBreakBeforeTheCharacterPastTheLimit) {
    // Every character 10 pixels wide, CR and LF none.
    auto width = [](char16_t) { return 10; };
    const struct {
        std::string text;
        int limit;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdefg", 30, {"abc", "def", "g"}},
        {"abc\r\ndef", 30, {"abc", "def"}},  // a full line ends at its own line end
        {"abcd\nef", 30, {"abc", "d", "ef"}},
        {"abc", 5, {"a", "b", "c"}},  // at least one character a line
        {"ab\n\ncd", 100, {"ab", "", "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines(c.text, indexWrappedLines(asBytes(c.text), false, c.limit, width), false),
                  c.lines);
    }
}

TEST(LineIndexTest, WrappedUnicodeUsesTheWidthOfEachUnit) {
    const std::string text = utf16(u"\u0416\u0416ii\niiii");
    auto width = [](char16_t c) { return c == u'i' ? 3 : 10; };
    const LineStarts starts = indexWrappedLines(asBytes(text), true, 23, width);
    EXPECT_EQ(starts, (LineStarts{2, 8, 12}));  // "ЖЖi", "i", "iiii"
}

}  // namespace
}  // namespace zavro::viewer
