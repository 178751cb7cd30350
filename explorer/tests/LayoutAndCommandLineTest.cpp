/*
 * Tests small functions that take plain values and need no device: command-line parsing and path
 * splitting, the split-pane layout and the fraction picked from a point, the check of a stored
 * splitter position, and the list font height. Each test builds its inputs inline and compares the
 * returned value with a fixed expectation.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "ListFont.h"
#include "Options.h"
#include "SplitLayout.h"

namespace zavro::explorer {
namespace {

TEST(CommandLineTest, StripsOnlyAMatchingPairOfQuotes) {
    struct Case {
        WStringView line;
        WStringView argument;
    };
    // Quotes are stripped only when the first and last characters are both quotes and are two
    // distinct characters. Surrounding spaces are trimmed first, and "" leaves an empty argument.
    const Case cases[] = {
        {u"\"\\My Documents\"", u"\\My Documents"},
        {u"\\My Documents", u"\\My Documents"},  // the last character stays
        {u"\"", u"\""},                          // a lone quote is no pair
        {u"\"\\Temp", u"\"\\Temp"},
        {u"\"\"", u""},
        {u"  \\Temp  ", u"\\Temp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCommandLine(c.line).argument, c.argument) << testing::PrintToString(
            std::u16string(c.line).size());
}

TEST(CommandLineTest, KeywordsChooseTheModeOrTheSystemInformation) {
    // The keyword is matched whatever its case, as -SysInfo below shows. The spaces after it are
    // skipped and the quoted argument is unquoted.
    const CommandLine registry = parseCommandLine(u"-REGISTRY   \"\\My Documents\\a.reg\"");
    EXPECT_EQ(registry.mode, Mode::RegistryEditor);
    EXPECT_EQ(registry.argument, u"\\My Documents\\a.reg");
    EXPECT_TRUE(parseCommandLine(u"-SysInfo").sysInfo);
    const CommandLine plain = parseCommandLine(u"\\Temp");
    EXPECT_EQ(plain.mode, Mode::Explorer);
    EXPECT_FALSE(plain.sysInfo);
    EXPECT_EQ(splitPath(u"\\a\\b.txt"), std::make_pair(WString(u"\\a"), WString(u"b.txt")));
    EXPECT_EQ(splitPath(u"\\b.txt"), std::make_pair(WString(u"\\"), WString(u"b.txt")));
}

// 480 by 600 with border 2. Fractions 0 and 1 push the gap to either end, yet each pane keeps at
// least 6 pixels, three borders.
TEST(SplitLayoutTest, EveryPaneKeepsThreeBordersWhateverTheFraction) {
    for (bool sideBySide : {false, true}) {
        for (float fraction : {0.0f, 1.0f, 0.5f}) {
            LayoutInput input;
            input.client = {0, 0, 480, 600};
            input.border = 2;
            input.showTree = true;
            input.sideBySide = sideBySide;
            input.fraction = fraction;
            const Layout layout = computeLayout(input);
            ASSERT_TRUE(layout.split);
            const int treeSize = sideBySide ? layout.tree.width() : layout.tree.height();
            const int listSize = sideBySide ? layout.list.width() : layout.list.height();
            EXPECT_GE(treeSize, 6) << sideBySide << " " << fraction;
            EXPECT_GE(listSize, 6) << sideBySide << " " << fraction;
            EXPECT_GE(layout.fraction, 0.0f);
            EXPECT_LE(layout.fraction, 1.0f);
        }
    }
}

TEST(SplitLayoutTest, FollowsTheFormulaAndLeavesATinyAreaUndivided) {
    LayoutInput input;
    input.client = {0, 0, 640, 430};
    input.border = 2;
    input.showTree = true;
    input.sideBySide = true;
    input.fraction = 0.5f;
    const Layout layout = computeLayout(input);
    // 0.5 × (640 − 6) gives 317, so the tree ends at 311 and the list starts at 323, six pixels on
    // each side.
    const int x = static_cast<int>(0.5f * (640 - 6));
    EXPECT_EQ(layout.tree.right, x - 6);
    EXPECT_EQ(layout.list.left, x + 6);
    EXPECT_EQ(layout.bar.height(), folderBarHeight(2));
    EXPECT_EQ(layout.bar.right, 640 - 50);  // the bookmark strip
    // The tree starts one pixel above the bar's bottom, overlapping it.
    EXPECT_EQ(layout.tree.top, layout.bar.bottom - 1);

    // At 20 pixels wide there is no room for two panes. The stored fraction comes back unchanged,
    // and no point gives a new one.
    input.client = {0, 0, 20, 430};
    const Layout tiny = computeLayout(input);
    EXPECT_FALSE(tiny.split);
    EXPECT_EQ(tiny.fraction, 0.5f);
    EXPECT_FALSE(fractionAt(input, {10, 100}).has_value());
}

TEST(OptionsTest, AStoredSplitterPositionOutsideItsRangeGivesTheMiddle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, -0.1f, 1.5f})
        EXPECT_EQ(sanePosition(bad), 0.5f) << bad;
    EXPECT_EQ(sanePosition(0.25f), 0.25f);
    // 0 is inside the accepted range, so the bounds are inclusive at least at the low end.
    EXPECT_EQ(sanePosition(0.0f), 0.0f);
}

TEST(ListFontTest, HeightsByIndexScreenAndQuality) {
    struct Case {
        FontChoice choice;
        int width;
        int icon;
        int height;
    };
    // In this table, the true flag lowers index 1 by one, the 480 width raises heights, and a
    // 32-pixel icon at 480 gives the same −13 as 240 with 16. Index 7 gives the same −11 as index
    // 1.
    const Case cases[] = {
        {{0, false, false}, 240, 16, -9},   {{1, false, false}, 240, 16, -11},
        {{1, true, false}, 240, 16, -10},   {{3, false, false}, 240, 16, -13},
        {{2, false, false}, 480, 16, -14},  {{3, false, false}, 480, 16, -16},
        {{3, false, false}, 480, 32, -13},  {{7, false, false}, 240, 16, -11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontHeight(c.choice, c.width, c.icon), c.height) << c.choice.sizeIndex;
}

}  // namespace
}  // namespace zavro::explorer
