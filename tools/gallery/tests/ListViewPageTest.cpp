#include <gtest/gtest.h>

#include "platform/ui/Bitmap.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::ui {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

// The list view page starts with its report painted: the selected and the drop-highlighted rows
// show in the highlight colour (the title strip's) across the full row.
TEST(GalleryListViewPage, ShowsTheReportWithItsHighlightedRows) {
    zavro::testing::TempDir temp;
    const auto shot = temp / "listview.png";
    const auto result = runProgram(builtProgram("zavro-gallery"),
                                   {"--device", (temp / "device").string(), "--headless",
                                    "--screenshot", shot.string(), "listview"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto bitmap = Bitmap::loadPng(shot);
    ASSERT_TRUE(bitmap.ok());
    const Color highlight = bitmap->pixel(477, 3);
    int highlighted = 0;
    for (int y = 45; y < 380; ++y)
        highlighted += bitmap->pixel(446, y) == highlight ? 1 : 0;
    // Two rows of about 35 pixels at this resolution.
    EXPECT_GT(highlighted, 50);
    EXPECT_LT(highlighted, 90);
}

}  // namespace
}  // namespace zavro::ui
