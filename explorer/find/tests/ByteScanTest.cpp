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
    const std::string needles[] = {"needle", "n", "nn", std::string("n\0e\0e\0", 6),
                                   std::string("\0\0", 2), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy"};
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

}  // namespace
}  // namespace zavro::find
