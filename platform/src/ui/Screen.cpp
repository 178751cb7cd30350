/*
 * Controls the display: starting a back end, reporting screen size, dpi and work area, resizing or
 * turning the screen, and capturing it. Size and orientation changes both go through changeScreen.
 * It resizes windows that exactly filled the old screen or work area and then sends SettingChange
 * to every top-level window.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "Metrics.h"
#include "WindowSystem.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/MessageQueue.h"

namespace zavro::ui {

using detail::system;

// The SDL back end is made at the size asked for and can fail. Any other kind uses the headless
// back end.
Result<void> startDisplay(const DisplayOptions& options) {
    std::unique_ptr<detail::Backend> backend;
    if (options.backend == BackendKind::Sdl) {
        auto sdl = detail::makeSdlBackend(options.size);
        if (!sdl)
            return Failure{sdl.error()};
        backend = std::move(*sdl);
    } else {
        backend = detail::makeHeadlessBackend();
    }
    system().startDisplay(options, std::move(backend));
    return {};
}

// Same as startDisplay, with its failure ignored.
void resetDisplay(const DisplayOptions& options) {
    static_cast<void>(startDisplay(options));
}

BackendKind displayBackend() noexcept {
    return system().backendKind();
}

Size screenSize() noexcept {
    system().ensureDisplay();
    return system().screenSize();
}

Orientation orientation() noexcept {
    return system().orientation();
}

Rect workArea() noexcept {
    const Size size = screenSize();
    // The work area is the screen minus the menu bar's height at the bottom.
    return {0, 0, size.cx, size.cy - detail::menuBarHeight()};
}

namespace {

// The screen of a new size and orientation, with the windows that filled the old one following.
void changeScreen(Size size, Orientation orientation) {
    auto& s = system();
    const Size old = s.screenSize();
    const Rect oldScreen{0, 0, old.cx, old.cy};
    // The old work area is read before setScreen, because workArea uses the current screen size.
    const Rect oldWork = workArea();
    s.setScreen(size, orientation);
    const Size now = s.screenSize();
    const Rect newScreen{0, 0, now.cx, now.cy};
    const Rect newWork = workArea();
    // Iterates over a copy of the list, because moving windows may change it. Only windows exactly
    // covering the old screen or the old work area follow; the others keep their rectangles.
    for (const WindowHandle top : std::vector(s.topLevels())) {
        const Rect r = windowRect(top);
        if (r == oldScreen)
            moveWindow(top, newScreen, false);
        else if (r == oldWork)
            moveWindow(top, newWork, false);
    }
    detail::invalidateScreen(newScreen);
    for (const WindowHandle top : std::vector(s.topLevels()))
        sendMessage(top, msg::SettingChange, 0, 0);
}

}  // namespace

void setOrientation(Orientation wanted) noexcept {
    auto& s = system();
    s.ensureDisplay();
    if (wanted == s.orientation())
        return;
    const Size old = s.screenSize();
    // Swaps the sides, so a 480x640 portrait screen becomes 640x480.
    changeScreen({old.cy, old.cx}, wanted);
}

void setScreenSize(Size size) noexcept {
    // Below this a window's layout has no room for its parts.
    constexpr int kSmallestSide = 240;
    auto& s = system();
    s.ensureDisplay();
    // Each side is raised to at least 240, so 200x800 becomes 240x800.
    size = {std::max(size.cx, kSmallestSide), std::max(size.cy, kSmallestSide)};
    if (size == s.screenSize())
        return;
    // Orientation follows the shape, and a square screen counts as portrait.
    changeScreen(size, size.cx > size.cy ? Orientation::Landscape : Orientation::Portrait);
}

Bitmap captureScreen() {
    auto& s = system();
    // Pending messages run first so that queued painting reaches the screen surface before it is
    // copied.
    pumpPendingMessages();
    const Size size = s.screenSize();
    Bitmap copy = Bitmap::create(size.cx, size.cy);
    DeviceContext dc(copy);
    cairo_set_source_surface(dc.cairo(), s.screenSurface(), 0, 0);
    cairo_paint(dc.cairo());
    return copy;
}

Result<void> saveScreenshot(const std::filesystem::path& path) {
    return captureScreen().savePng(path);
}

int screenDpi() noexcept {
    system().ensureDisplay();
    return system().dpi();
}

int scaled(int pixelsAt96Dpi) noexcept {
    // The result is an integer and is truncated: at 144 dpi, scaled(3) is 432/96 = 4.5, which
    // gives 4.
    return pixelsAt96Dpi * screenDpi() / 96;
}

}  // namespace zavro::ui
