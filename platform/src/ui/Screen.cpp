#include "platform/ui/Screen.h"

#include <algorithm>

#include "Metrics.h"
#include "WindowSystem.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/MessageQueue.h"

namespace zavro::ui {

using detail::system;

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
    return {0, 0, size.cx, size.cy - detail::menuBarHeight()};
}

void setOrientation(Orientation wanted) noexcept {
    auto& s = system();
    s.ensureDisplay();
    if (wanted == s.orientation())
        return;
    const Size old = s.screenSize();
    const Rect oldScreen{0, 0, old.cx, old.cy};
    const Rect oldWork = workArea();
    s.setScreen({old.cy, old.cx}, wanted);
    const Size now = s.screenSize();
    const Rect newScreen{0, 0, now.cx, now.cy};
    const Rect newWork = workArea();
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

Bitmap captureScreen() {
    auto& s = system();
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
    const Size size = system().screenSize();
    return std::max(96, 96 * std::min(size.cx, size.cy) / 240);
}

int scaled(int pixelsAt96Dpi) noexcept {
    return pixelsAt96Dpi * screenDpi() / 96;
}

}  // namespace zavro::ui
