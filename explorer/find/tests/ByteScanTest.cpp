#include <string>

#include <gtest/gtest.h>

#include "ByteScan.h"

namespace zavro::find {
namespace {

std::span<const std::byte> bytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The scan gives the answers of a plain search wherever the needle stands: within the first
// sixteen or thirty-two places, across a round's border, in the last few bytes that the rounds
// leave to the end, and with zeros in the needle (UTF-16 text).
TEST(ByteScanTest, FindsWhatAPlainSearchFinds) {
    const std::string needles[] = {"needle",
                                   "n",
                                   "nn",
                                   std::string("n\0e\0e\0", 6),
                                   std::string("\0\0", 2),
                                   "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy"};
    for (const std::string& needle : needles) {
        for (const std::size_t size : {0u, 5u, 16u, 31u, 32u, 33u, 64u, 100u}) {
            for (std::size_t place = 0; place + needle.size() <= size; ++place) {
                // Near misses around the needle: its first byte alone, and all but its last.
                std::string text(size, 'x');
                text.replace(place, needle.size(), needle);
                if (place >= needle.size())
                    text.replace(0, needle.size() - 1, needle.substr(0, needle.size() - 1));
                for (const std::size_t from : {std::size_t{0}, place, place + 1}) {
                    EXPECT_EQ(findBytes(bytes(text), needle, from), text.find(needle, from))
                        << needle.size() << " in " << size << " at " << place << " from " << from;
                }
            }
            const std::string none(size, 'x');
            EXPECT_EQ(findBytes(bytes(none), "needle"), std::string::npos);
        }
    }
    EXPECT_EQ(findBytes(bytes("abc"), "", 1), 1u);
    EXPECT_EQ(findBytes(bytes("abc"), "c", 4), std::string::npos);
}

// Two needles in one pass: the first place where either stands, and both flags where both do;
// a short needle is still found after the last place the long one fits.
TEST(ByteScanTest, FindsTheFirstOfTwoNeedles) {
    const std::string narrow = "cat";
    const std::string wide("c\0a\0t\0", 6);
    struct Case {
        std::string text;
        std::size_t at;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {std::string(40, 'x') + wide + "cat", 40, false, true},
        {std::string(40, 'x') + "cat" + wide, 40, true, false},
        {std::string(62, 'x') + "cat", 62, true, false},
        {std::string(70, 'x') + "ca", std::string::npos, false, false},
        {std::string("c\0a\0t\0", 6) + std::string(40, 'x'), 0, false, true},
    };
    for (const Case& c : cases) {
        const EitherFound found = findEither(bytes(c.text), narrow, wide);
        EXPECT_EQ(found.at, c.at) << c.text.size();
        EXPECT_EQ(found.first, c.first) << c.text.size();
        EXPECT_EQ(found.second, c.second) << c.text.size();
    }
    // Needles that begin with different bytes, one of them in the last few places.
    const std::string apart = std::string(40, 'x') + "qr";
    EXPECT_EQ(findEither(bytes(apart), "ab", "qr").at, 40u);
    const std::string both = std::string(20, 'x') + std::string("a\0", 2) + std::string(20, 'x');
    const EitherFound found = findEither(bytes(both), "a", std::string("a\0", 2));
    EXPECT_EQ(found.at, 20u);
    EXPECT_TRUE(found.first && found.second);
}

}  // namespace
}  // namespace zavro::find
