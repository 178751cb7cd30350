/*
 * Shows a bitmap in a topmost popup window that follows a screen point, for dragging. The window
 * class is registered on first construction, and the window carries an ImageState holding the
 * bitmap, which the paint procedure draws at the window's origin. moveTo places the window so that
 * its hot spot sits under the given point and shows it, without activating it, on the first move.
 * The destructor destroys the window.
 */
#include "platform/ui/DragImage.h"

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui {

namespace {

constexpr WStringView kClassName = u"ZDragImage";

struct ImageState final : WindowState {
    Bitmap image;
};

LResult dragImageProc(WindowHandle window, std::uint32_t message, WParam wParam,
                      LParam lParam) {
    if (message == msg::Paint) {
        PaintScope paint(window);
        // The state is set only after createWindow returns, so a paint that comes in between finds
        // none and just ends the paint.
        if (const auto* state = stateOf<ImageState>(window))
            paint.dc().drawBitmap(state->image, Point{0, 0});
        return 0;
    }
    return defWindowProc(window, message, wParam, lParam);
}

}  // namespace

DragImage::DragImage(Bitmap image, Point hotSpot) noexcept : m_hotSpot(hotSpot) {
    if (!isClassRegistered(kClassName))
        registerClass({WString(kClassName), &dragImageProc, 0, 0, std::nullopt});
    const Rect rect{0, 0, image.width(), image.height()};
    // The window is sized to the bitmap. Topmost keeps it above other windows, and NoActivate
    // means taking the pen does not activate it.
    m_window = createWindow({.className = kClassName,
                             .text = {},
                             .style = style::Popup | style::Disabled,
                             .exStyle = exstyle::Topmost | exstyle::NoActivate,
                             .rect = rect});
    // When creation fails m_window stays kNoWindow and the state is never made; moveTo and the
    // destructor both check isWindow first.
    if (m_window == kNoWindow)
        return;
    auto state = std::make_unique<ImageState>();
    state->image = std::move(image);
    setWindowState(m_window, std::move(state));
}

DragImage::~DragImage() {
    if (isWindow(m_window))
        destroyWindow(m_window);
}

void DragImage::moveTo(Point screenPoint) noexcept {
    if (!isWindow(m_window))
        return;
    // The current size is kept and only the origin moves. With hot spot (8, 8) and point (100,
    // 50), a 32x32 window goes to 92, 42 through 124, 74.
    const Rect now = windowRect(m_window);
    moveWindow(m_window, {screenPoint.x - m_hotSpot.x, screenPoint.y - m_hotSpot.y,
                          screenPoint.x - m_hotSpot.x + now.width(),
                          screenPoint.y - m_hotSpot.y + now.height()});
    if (!isVisible(m_window))
        showWindow(m_window, sw::ShowNoActivate);
}

}  // namespace zavro::ui
