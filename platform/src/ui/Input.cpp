#include <bitset>
#include <chrono>
#include <cstdlib>

#include "Metrics.h"
#include "WindowSystem.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBar.h"

// Pen and key events become window messages: the pen goes to the capturing window or to the
// window under it, keys to the window with the focus.
namespace zavro::ui {

using detail::system;

namespace {

constexpr WParam kPenDownFlag = mk::LButton;

struct PenState {
    bool down = false;
    WindowHandle lastTapWindow = kNoWindow;
    Point lastTapPoint;
    std::uint32_t lastTapTime = 0;
    WindowHandle okButtonOf = kNoWindow;  // the window whose caption "ok" the pen went down on
};
PenState g_pen;
std::bitset<256> g_keys;

int doubleTapDistance() {
    return scaled(4);
}

void post(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    const auto queue = system().currentQueue();
    const std::lock_guard lock(queue->mutex);
    queue->posted.push_back({window, message, wParam, lParam, tickCount()});
}

WindowHandle penTarget(Point screenPoint) {
    const WindowHandle capture = getCapture();
    if (isWindow(capture))
        return capture;
    return windowFromPoint(screenPoint);
}

// The top-level window whose caption "ok" button lies under the point.
WindowHandle okButtonAt(Point screenPoint) {
    const WindowHandle top = rootWindow(windowFromPoint(screenPoint));
    const auto* w = detail::windowObject(top);
    if (!w)
        return kNoWindow;
    const Rect ok = detail::captionOkRect(*w).offset(w->rect.left, w->rect.top);
    return ok.contains(screenPoint) ? top : kNoWindow;
}

void penDown(Point screenPoint) {
    g_pen.down = true;
    g_pen.okButtonOf = isWindow(getCapture()) ? kNoWindow : okButtonAt(screenPoint);
    if (g_pen.okButtonOf != kNoWindow)
        return;
    const WindowHandle target = penTarget(screenPoint);
    if (target == kNoWindow || !isEnabled(target))
        return;
    const WindowHandle root = rootWindow(target);
    const bool activates = !(getWindowLong(root, wl::ExStyle) & exstyle::NoActivate);
    if (activates && isEnabled(root) && getActiveWindow() != root)
        setActiveWindow(root);
    const Point client = screenToClient(target, screenPoint);
    const auto now = tickCount();
    const auto* w = detail::windowObject(target);
    const bool doubleTap = w && (w->windowClass->style & cs::DoubleClicks) &&
                           g_pen.lastTapWindow == target &&
                           now - g_pen.lastTapTime <= kDoubleTapMs &&
                           std::abs(g_pen.lastTapPoint.x - screenPoint.x) <= doubleTapDistance() &&
                           std::abs(g_pen.lastTapPoint.y - screenPoint.y) <= doubleTapDistance();
    if (doubleTap) {
        g_pen.lastTapWindow = kNoWindow;
        post(target, msg::LButtonDoubleClick, kPenDownFlag, lParamFromPoint(client));
        return;
    }
    g_pen.lastTapWindow = target;
    g_pen.lastTapPoint = screenPoint;
    g_pen.lastTapTime = now;
    post(target, msg::LButtonDown, kPenDownFlag, lParamFromPoint(client));
}

void penMoveOrUp(Point screenPoint, bool up) {
    const bool wasDown = g_pen.down;
    if (up)
        g_pen.down = false;
    if (g_pen.okButtonOf != kNoWindow) {
        if (up && okButtonAt(screenPoint) == g_pen.okButtonOf)
            post(g_pen.okButtonOf, msg::Command, makeWParam(id::Ok, 0), 0);
        if (up)
            g_pen.okButtonOf = kNoWindow;
        return;
    }
    const WindowHandle target = penTarget(screenPoint);
    if (target == kNoWindow || (!up && !wasDown && !isEnabled(target)))
        return;
    if (!isEnabled(target) && getCapture() != target)
        return;
    const Point client = screenToClient(target, screenPoint);
    post(target, up ? msg::LButtonUp : msg::MouseMove, (!up && wasDown) ? kPenDownFlag : 0,
         lParamFromPoint(client));
}

// The wheel scrolls the window under the pointer, or the nearest of its parents that scrolls:
// three lines a notch, as desktops do.
void wheel(Point screenPoint, int notches) {
    constexpr int kLinesPerNotch = 3;
    WindowHandle target = penTarget(screenPoint);
    while (target != kNoWindow && !(getWindowLong(target, wl::Style) & style::VScroll))
        target = getParent(target);
    if (target == kNoWindow || !isEnabled(target))
        return;
    const WParam line = notches > 0 ? scrollbar::sb::LineUp : scrollbar::sb::LineDown;
    for (int i = 0; i < std::abs(notches) * kLinesPerNotch; ++i)
        post(target, msg::VScroll, line, 0);
}

// A desktop's secondary click: the window under the pointer is asked for its context menu
// (msg::ContextMenu, wParam the window, lParam the screen point); windows that have none pass it
// to their parents.
void contextClick(Point screenPoint) {
    const WindowHandle target = penTarget(screenPoint);
    if (target == kNoWindow || !isEnabled(target))
        return;
    post(target, msg::ContextMenu, static_cast<WParam>(target), lParamFromPoint(screenPoint));
}

WindowHandle keyTarget() {
    if (const WindowHandle menu = detail::menuKeyTarget(); menu != kNoWindow)
        return menu;
    const WindowHandle focus = getFocus();
    if (isWindow(focus))
        return focus;
    return getActiveWindow();
}

}  // namespace

namespace detail {

void handleInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::PenDown:
            penDown(event.point);
            break;
        case Kind::PenMove:
            penMoveOrUp(event.point, false);
            break;
        case Kind::PenUp:
            penMoveOrUp(event.point, true);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            g_keys[event.key & 0xFF] = event.kind == Kind::KeyDown;
            if (const WindowHandle target = keyTarget(); target != kNoWindow)
                post(target, event.kind == Kind::KeyDown ? msg::KeyDown : msg::KeyUp, event.key, 1);
            break;
        case Kind::Char:
            if (const WindowHandle target = keyTarget(); target != kNoWindow)
                post(target, msg::Char, event.character, 1);
            break;
        case Kind::Rotate:
            setOrientation(orientation() == Orientation::Portrait ? Orientation::Landscape
                                                                  : Orientation::Portrait);
            break;
        case Kind::Resize:
            setScreenSize({event.point.x, event.point.y});
            break;
        case Kind::Quit: {
            // The desktop's close button (or the session's end) asks each main window to close,
            // as its own close button would, so that programs save what they must; a program
            // without windows just ends.
            bool asked = false;
            for (const WindowHandle window : topLevelWindows()) {
                if (getOwner(window) == kNoWindow)
                    asked = postMessage(window, msg::Close) || asked;
            }
            if (!asked)
                postQuitMessage(0);
            break;
        }
        case Kind::Elapse:
            system().advanceClock(event.key);
            break;
        case Kind::Wheel:
            wheel(event.point, static_cast<int>(event.key));
            break;
        case Kind::ContextClick:
            contextClick(event.point);
            break;
    }
}

}  // namespace detail

bool isKeyDown(std::uint32_t virtualKey) noexcept {
    return g_keys[virtualKey & 0xFF];
}

std::uint32_t recognizeGesture(const GestureInfo& info) noexcept {
    auto& s = system();
    if (!isWindow(info.client))
        return 0;
    const Point downOnScreen = clientToScreen(info.client, info.down);
    const auto start = s.now();
    const int tolerance = scaled(5);
    bool held = false;
    for (;;) {
        if (s.now() - start >= kHoldMs) {
            held = true;
            break;
        }
        s.backend().pump();
        detail::InputEvent event;
        if (!s.popInput(event)) {
            // Under the test driver time moves only with its input: nothing more will come.
            if (s.clockFrozen())
                return 0;
            detail::paintDesktop();
            s.present();
            const auto queue = s.currentQueue();
            std::unique_lock lock(queue->mutex);
            queue->wake.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        using Kind = detail::InputEvent::Kind;
        if (event.kind == Kind::Elapse) {
            s.advanceClock(event.key);
            continue;
        }
        if (event.kind == Kind::PenMove && std::abs(event.point.x - downOnScreen.x) <= tolerance &&
            std::abs(event.point.y - downOnScreen.y) <= tolerance)
            continue;
        // Anything else ends the gesture and is handled as usual.
        detail::handleInput(event);
        return 0;
    }
    if (!held)
        return 0;
    // The pen stays down for whatever the context menu does next; a double tap cannot follow.
    g_pen.lastTapWindow = kNoWindow;
    if (info.flags & rg::NotifyParent) {
        const WindowHandle parent = getParent(info.client);
        GestureNotify notify{
            {info.client, static_cast<std::uintptr_t>(getControlId(info.client)), gn::ContextMenu},
            downOnScreen};
        if (isWindow(parent))
            sendMessage(parent, msg::Notify, notify.header.idFrom, toLParam(&notify));
    }
    return gn::ContextMenu;
}

}  // namespace zavro::ui
