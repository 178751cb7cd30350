/*
 * Zoom arithmetic for the picture view, kept apart from any window. zoomIn and zoomOut multiply or
 * divide the scale by kZoomStep and refuse steps past their limits. fitScale gives the scale that
 * fits the picture into the window, and largerThanWindow says when fitting would shrink it.
 */
#include "PictureScale.h"

#include <algorithm>

namespace zavro::viewer {

namespace {

// Truncates toward zero, so 7 pixels at a scale of 0.5 give 3.
int scaled(int size, double scale) noexcept {
    return static_cast<int>(size * scale);
}

}  // namespace

std::optional<double> zoomIn(const PictureGeometry& g, double scale) noexcept {
    const double next = scale * kZoomStep;
    if (g.windowWidth <= 0 || g.windowHeight <= 0)
        return std::nullopt;
    if (scaled(g.pictureWidth, next) / g.windowWidth <= g.pictureWidth / 4 &&
        scaled(g.pictureHeight, next) / g.windowHeight <= g.pictureHeight / 4)
        return next;
    return std::nullopt;
}

std::optional<double> zoomOut(const PictureGeometry& g, double scale) noexcept {
    const double next = scale / kZoomStep;
    if (scaled(g.pictureWidth, next) < 4 || scaled(g.pictureHeight, next) < 4)
        return std::nullopt;
    return next;
}

// Takes the tighter of the two ratios: an 800×600 picture in a 400×400 window gives min(0.5,
// 0.667) = 0.5.
double fitScale(const PictureGeometry& g) noexcept {
    if (g.pictureWidth <= 0 || g.pictureHeight <= 0)
        return 1.0;
    return std::min(static_cast<double>(g.windowWidth) / g.pictureWidth,
                    static_cast<double>(g.windowHeight) / g.pictureHeight);
}

bool largerThanWindow(const PictureGeometry& g) noexcept {
    return g.pictureWidth > g.windowWidth || g.pictureHeight > g.windowHeight;
}

}  // namespace zavro::viewer
