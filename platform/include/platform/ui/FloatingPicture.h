#pragma once

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Types.h"

// A picture above all other windows that takes no input: the image that follows the pen during a
// drag, and the tip a held toolbar button shows. It is kept beside the point it belongs to (a hot
// spot outside the picture) so that what lies under the pen is still found. Shown at its first
// move.
namespace zavro::ui {

class FloatingPicture {
public:
    // `hotSpot` is the point of the picture that stays at the point given to moveTo.
    FloatingPicture(Bitmap image, Point hotSpot) noexcept;
    ~FloatingPicture();
    FloatingPicture(const FloatingPicture&) = delete;
    FloatingPicture& operator=(const FloatingPicture&) = delete;

    void moveTo(Point screenPoint) noexcept;
    [[nodiscard]] WindowHandle window() const noexcept { return m_window; }

private:
    WindowHandle m_window = kNoWindow;
    Point m_hotSpot;
};

// A short text on the colours of tips, one line, at most `maxWidth` pixels wide.
[[nodiscard]] Bitmap labelPicture(WStringView text, int maxWidth);

}  // namespace zavro::ui
