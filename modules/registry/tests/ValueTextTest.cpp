/*
 * Checks the type names and the one-line data summaries of registry values, including how a
 * summary is cut to fit a buffer of a given number of characters.
 */
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "registry/ValueText.h"

namespace zavro::registryfolders {
namespace {

namespace type = registry::type;

// Copies the characters as raw bytes, so embedded zeros survive when the view is given an explicit
// length.
std::vector<std::byte> bytes(std::string_view raw) {
    const auto view = std::as_bytes(std::span(raw.data(), raw.size()));
    return {view.begin(), view.end()};
}

// Encodes each UTF-16 unit low byte first, the order displayedData reads string types in.
std::vector<std::byte> utf16(std::u16string_view text) {
    std::vector<std::byte> out;
    for (const char16_t c : text) {
        out.push_back(std::byte(c & 0xFF));
        out.push_back(std::byte(c >> 8));
    }
    return out;
}

TEST(ValueText, TypeNames) {
    const WStringView expected[] = {u"REG_NONE",   u"REG_SZ",       u"REG_EXPAND_SZ",
                                    u"REG_BINARY", u"REG_DWORD",    u"REG_DWORD_BIG_ENDIAN",
                                    u"REG_LINK",   u"REG_MULTI_SZ", u"REG_RESOURCE_LIST",
                                    u"REG_NONE",   u"REG_NONE",     u"REG_NONE"};
    // Types 0 through 8 have names; 9 to 11 and 0x7FFFFFFF show as REG_NONE.
    for (registry::ValueType t = 0; t < std::size(expected); ++t) {
        EXPECT_EQ(typeName(t), expected[t]) << t;
    }
    EXPECT_EQ(typeName(0x7FFFFFFF), u"REG_NONE");
}

TEST(ValueText, DisplayedData) {
    struct Case {
        const char* what;
        registry::ValueType type;
        std::vector<std::byte> data;
        std::size_t buffer;
        WStringView expected;
    };
    // Dwords show as hex and decimal, and big-endian bytes 00 00 01 02 show as 0x102 (258). With a
    // buffer of 10, ten letters become six plus "..." while six letters fit whole. Multi-string
    // parts are joined by spaces, even without the final terminator.
    const Case cases[] = {
        {"dword 255", type::Dword, bytes(std::string_view("\xFF\0\0\0", 4)), 64, u"0xFF (255)"},
        {"dword max", type::Dword, bytes("\xFF\xFF\xFF\xFF"), 64, u"0xFFFFFFFF (4294967295)"},
        {"big-endian", type::DwordBigEndian, bytes(std::string_view("\0\0\x01\x02", 4)), 64,
         u"0x102 (258)"},
        {"string", type::Sz, utf16(std::u16string_view(u"\u0442\u0435\u043a\u0441\u0442\0", 6)), 64,
         u"\u0442\u0435\u043a\u0441\u0442"},
        {"string cut", type::ExpandSz, utf16(u"abcdefghij"), 10, u"abcdef..."},
        {"string that fits", type::Link, utf16(u"abcdef"), 10, u"abcdef"},
        {"multi-string", type::MultiSz, utf16(std::u16string_view(u"a\0b\0\0", 5)), 64, u"a b"},
        {"multi-string without its end", type::MultiSz, utf16(std::u16string_view(u"one\0two", 7)),
         64, u"one two"},
        {"multi-string cut", type::MultiSz, utf16(std::u16string_view(u"first\0second\0\0", 14)),
         10, u"first ..."},
        {"binary", type::Binary, bytes("\x01\xAB\x7F"), 64, u"01 AB 7F"},
        {"binary cut", type::Binary, bytes("0123456789"), 20, u"30 31 32 33 ..."},
        {"unknown type", 42, bytes("\x10"), 64, u"10"},
        {"no data", type::Dword, {}, 64, u""},
        {"no string", type::Sz, {}, 64, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayedData(c.type, c.data, c.buffer), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace zavro::registryfolders
