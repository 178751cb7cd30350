/*
 * Checks that ScrollRange::forRange picks a factor that keeps every bar position within 16 bits.
 * Converting a position to the bar and back loses only the remainder left by that factor.
 */
#include <gtest/gtest.h>

#include "ScrollRange.h"

namespace zavro::viewer {
namespace {

TEST(ScrollRangeTest, LongRangesFitSixteenBits) {
    const struct {
        std::size_t range;
        std::size_t factor;
    } cases[] = {{0, 1},      {65535, 1},      {65536, 2},
                 {100000, 3}, {3'000'000, 91}, {1ULL << 40, 1ULL << 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const ScrollRange range = ScrollRange::forRange(c.range);
        EXPECT_EQ(range.factor, c.factor);
        EXPECT_LE(range.toBar(c.range), 65535);
        // The round trip rounds down to a multiple of the factor. 100000 with factor 3 comes back
        // as 99999.
        EXPECT_EQ(range.fromBar(range.toBar(c.range)), c.range - c.range % c.factor);
    }
    // A negative bar position maps to zero, not to a wrapped-around huge offset.
    EXPECT_EQ(ScrollRange::forRange(100000).fromBar(-5), 0u);
}

}  // namespace
}  // namespace zavro::viewer
