/*
 * Tests the picture zoom rules of zoomIn, zoomOut, fitScale and largerThanWindow, each given a
 * PictureGeometry of picture width, picture height, window width and window height. The zoom
 * functions return the next scale, or nothing once a limit is reached. So the tests step until
 * nothing comes back, then check the last scale from both sides: inside the limit, and past it
 * after one more kZoomStep.
 */
#include <gtest/gtest.h>

#include "PictureScale.h"

namespace zavro::viewer {
namespace {

// Counts how many zoomIn calls succeed from the given scale before one returns nothing.
int zoomInSteps(const PictureGeometry& g, double scale) {
    int steps = 0;
    while (auto next = zoomIn(g, scale)) {
        scale = *next;
        ++steps;
    }
    return steps;
}

TEST(PictureScaleTest, ZoomOutStopsBeforeFourPixels) {
    const PictureGeometry g{40, 100, 200, 200};
    double scale = 1.0;
    while (auto next = zoomOut(g, scale))
        scale = *next;
    EXPECT_GE(static_cast<int>(40 * scale), 4);
    // One more step down would take the 40-pixel width below four pixels, so the last accepted
    // scale is the smallest one allowed.
    EXPECT_LT(static_cast<int>(40 * scale / kZoomStep), 4);
}

TEST(PictureScaleTest, ZoomInLimits) {
    // A 2x2 picture may not grow past the window (2 / 4 is 0 windows).
    const PictureGeometry tiny{2, 2, 100, 100};
    double scale = 1.0;
    while (auto next = zoomIn(tiny, scale))
        scale = *next;
    EXPECT_LT(static_cast<int>(2 * scale), 100);
    EXPECT_GE(static_cast<int>(2 * scale * kZoomStep), 100);
    // A 40x40 picture grows until it spans ten windows in one direction.
    const PictureGeometry small{40, 40, 100, 100};
    // Rebuilds the final scale as kZoomStep raised to the number of steps taken, then checks it
    // from both sides of the ten-window limit.
    const int steps = zoomInSteps(small, 1.0);
    double limit = 1.0;
    for (int i = 0; i < steps; ++i)
        limit *= kZoomStep;
    EXPECT_LE(static_cast<int>(40 * limit) / 100, 10);
    EXPECT_GT(static_cast<int>(40 * limit * kZoomStep) / 100, 10);
    // A zero-sized window allows no zoom in at all.
    EXPECT_FALSE(zoomIn({40, 40, 0, 0}, 1.0));
}

TEST(PictureScaleTest, FitTakesTheTighterDirection) {
    // Each direction gives window size over picture size, and the smaller one wins. For 50x50 in a
    // 200x100 window that is 4 and 2, so the scale is 2. For 400x100 in 200x200 it is 0.5 and 2,
    // so 0.5.
    EXPECT_DOUBLE_EQ(fitScale({400, 100, 200, 200}), 0.5);
    EXPECT_DOUBLE_EQ(fitScale({100, 800, 200, 200}), 0.25);
    EXPECT_DOUBLE_EQ(fitScale({50, 50, 200, 100}), 2.0);
    EXPECT_TRUE(largerThanWindow({201, 10, 200, 200}));
    // A picture exactly the window's size does not count as larger; one pixel more in either
    // direction does.
    EXPECT_FALSE(largerThanWindow({200, 200, 200, 200}));
}

}  // namespace
}  // namespace zavro::viewer
