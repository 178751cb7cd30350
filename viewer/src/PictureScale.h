#pragma once

#include <optional>

// The zoom rules of the picture view. Sizes are in pixels; a scale of 1.0 is the original size.
namespace zavro::viewer {

inline constexpr double kZoomStep = 1.1;

struct PictureGeometry {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
};

// The next scale, or nothing when the step would go past the limits: zooming out stops before
// the picture gets narrower or lower than 4 pixels; zooming in stops once the scaled picture
// would span more windows than a quarter of its own pixel count in either direction (whole-number
// division, so a picture under 4 pixels never grows past the window).
[[nodiscard]] std::optional<double> zoomIn(const PictureGeometry& geometry, double scale) noexcept;
[[nodiscard]] std::optional<double> zoomOut(const PictureGeometry& geometry, double scale) noexcept;

// The scale that fits the whole picture into the window.
[[nodiscard]] double fitScale(const PictureGeometry& geometry) noexcept;

[[nodiscard]] bool largerThanWindow(const PictureGeometry& geometry) noexcept;

}  // namespace zavro::viewer
