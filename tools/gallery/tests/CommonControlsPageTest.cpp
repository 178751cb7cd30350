#include <gtest/gtest.h>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Gdi.h"
#include "testing/RunProgram.h"
#include "testing/TempDir.h"

namespace zavro::ui {
namespace {

using zavro::testing::builtProgram;
using zavro::testing::runProgram;

// The page of tree view, command bar and tabs, in both orientations: the selected folder shows
// in the tree, the tabs lie along the bottom above the menu bar.
TEST(GalleryCommonControls, ScreenshotsShowTheTreeWithItsSelection) {
    zavro::testing::TempDir temp;
    for (const char* screen : {"480x640", "640x480"}) {
        SCOPED_TRACE(screen);
        const auto shot = temp / (std::string(screen) + ".png");
        const auto result =
            runProgram(builtProgram("zavro-gallery"),
                       {"--device", (temp / "device").string(), "--headless", "--screen", screen,
                        "--screenshot", shot.string(), "--common-controls"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto bitmap = Bitmap::loadPng(shot);
        ASSERT_TRUE(bitmap.ok());
        const int width = bitmap->width();
        const int height = bitmap->height();
        // Below the title strip and the command bar, above the tabs: the tree, with one
        // highlighted label among white rows.
        int highlighted = 0;
        for (int y = 100; y < height - 140; y += 2) {
            for (int x = 0; x < width / 2; x += 2)
                highlighted += bitmap->pixel(x, y) == rgb(16, 82, 164);
        }
        EXPECT_GT(highlighted, 50);
        EXPECT_EQ(bitmap->pixel(width * 3 / 4, height / 2), rgb(255, 255, 255));
        EXPECT_EQ(bitmap->pixel(width - 3, height - 60), rgb(236, 236, 236));  // the tab strip
    }
}

}  // namespace
}  // namespace zavro::ui
