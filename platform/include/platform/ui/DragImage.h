#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Types.h"

// A picture that follows the pen while something is dragged: a window above all others that
// takes no input, kept beside the pen (a hot spot outside the picture) so that what lies under
// the pen is still found. Shown at its first move.
namespace zavro::ui {

class DragImage {
public:
    // `hotSpot` is the point of the picture that stays under the pen.
    DragImage(Bitmap image, Point hotSpot) noexcept;
    ~DragImage();
    DragImage(const DragImage&) = delete;
    DragImage& operator=(const DragImage&) = delete;

    void moveTo(Point screenPoint) noexcept;
    [[nodiscard]] WindowHandle window() const noexcept { return m_window; }

private:
    WindowHandle m_window = kNoWindow;
    Point m_hotSpot;
};

}  // namespace zavro::ui
