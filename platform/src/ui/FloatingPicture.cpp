/*
 * Shows a bitmap in a topmost popup window that follows a screen point, built the same way as the
 * drag image but under its own window class. The window holds an ImageState with the bitmap, and
 * its procedure paints that bitmap at the origin. moveTo lines the hot spot up with the point and
 * shows the window without activating it. labelPicture makes such a bitmap from text, drawn as a
 * bordered label.
 */
#include "platform/ui/FloatingPicture.h"

#include <algorithm>

#include "platform/ui/DeviceContext.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

namespace zavro::ui {

namespace {

constexpr WStringView kClassName = u"ZFloatingPicture";
constexpr int kLabelPadding = 4;
constexpr Color kLabelBackground = rgb(0xFF, 0xFF, 0xE1);
constexpr Color kLabelBorder = rgb(0x80, 0x80, 0x80);

struct ImageState final : WindowState {
    Bitmap image;
};

LResult dragImageProc(WindowHandle window, std::uint32_t message, WParam wParam,
                      LParam lParam) {
    if (message == msg::Paint) {
        PaintScope paint(window);
        // There is no state before setWindowState runs after creation, and then the paint only
        // validates.
        if (const auto* state = stateOf<ImageState>(window))
            paint.dc().drawBitmap(state->image, Point{0, 0});
        return 0;
    }
    return defWindowProc(window, message, wParam, lParam);
}

}  // namespace

// The class is registered on first use; if createWindow fails, moveTo and the destructor do
// nothing because they test isWindow.
FloatingPicture::FloatingPicture(Bitmap image, Point hotSpot) noexcept : m_hotSpot(hotSpot) {
    if (!isClassRegistered(kClassName))
        registerClass({WString(kClassName), &dragImageProc, 0, 0, std::nullopt});
    const Rect rect{0, 0, image.width(), image.height()};
    m_window = createWindow({.className = kClassName,
                             .text = {},
                             .style = style::Popup | style::Disabled,
                             .exStyle = exstyle::Topmost | exstyle::NoActivate,
                             .rect = rect});
    if (m_window == kNoWindow)
        return;
    auto state = std::make_unique<ImageState>();
    state->image = std::move(image);
    setWindowState(m_window, std::move(state));
}

FloatingPicture::~FloatingPicture() {
    if (isWindow(m_window))
        destroyWindow(m_window);
}

void FloatingPicture::moveTo(Point screenPoint) noexcept {
    if (!isWindow(m_window))
        return;
    const Rect now = windowRect(m_window);
    // The hot spot is subtracted from the point and the current size is kept. Point (100, 50) with
    // hot spot (8, 8) puts the top-left corner at (92, 42).
    moveWindow(m_window, {screenPoint.x - m_hotSpot.x, screenPoint.y - m_hotSpot.y,
                          screenPoint.x - m_hotSpot.x + now.width(),
                          screenPoint.y - m_hotSpot.y + now.height()});
    if (!isVisible(m_window))
        showWindow(m_window, sw::ShowNoActivate);
}

// Measures the text on a 1x1 scratch bitmap, then sizes the label to the text plus padding on
// every side, with the width capped at maxWidth. Text 60x13 gives a 68x21 label; with maxWidth 50
// it is 50x21 and the text is cut with an ellipsis.
Bitmap labelPicture(WStringView text, int maxWidth) {
    const Bitmap measure = Bitmap::create(1, 1);
    DeviceContext probe(measure);
    const Size extent = probe.textExtent(text);
    const int width = std::min(extent.cx + 2 * kLabelPadding, maxWidth);
    const int height = extent.cy + 2 * kLabelPadding;
    Bitmap picture = Bitmap::create(width, height);
    DeviceContext dc(picture);
    // The whole label is filled with the border colour, and the inner fill leaves one pixel of it
    // showing on every side.
    dc.fillSolidRect({0, 0, width, height}, kLabelBorder);
    dc.fillSolidRect({1, 1, width - 1, height - 1}, kLabelBackground);
    Rect room{kLabelPadding, kLabelPadding, width - kLabelPadding, height - kLabelPadding};
    // With a transparent background the text does not paint its own background over the fill.
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.drawText(text, room, dt::SingleLine | dt::EndEllipsis);
    return picture;
}

}  // namespace zavro::ui
