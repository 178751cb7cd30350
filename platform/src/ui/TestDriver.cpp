/*
 * Drives the user interface from tests on a headless display with a frozen clock. Each gesture
 * becomes one or more InputEvents queued on system(), and most methods then call waitForIdle(), so
 * the event has been handled before the test looks. waitForIdle() pumps pending messages and runs
 * queued idle actions until none are left. pixel() and screenshot() read the captured screen after
 * such a wait. The destructor tears everything down, so a later driver starts without windows,
 * queued input or modifier keys held down.
 */
#include "platform/ui/TestDriver.h"

#include "WindowSystem.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"

namespace zavro::ui {

using detail::InputEvent;
using detail::system;

namespace {

// Queues one raw event. The key field carries a virtual key, the milliseconds of an Elapse or the
// wheel notch count, depending on the kind.
void push(InputEvent::Kind kind, Point point = {}, std::uint32_t key = 0, char16_t c = 0) {
    system().pushInput({kind, point, key, c});
}

// A key with its characters, as key() describes, queued.
void pushKey(std::uint32_t virtualKey, bool shift, bool control) {
    // Modifiers go down before the key and come up after it, in reverse order.
    if (shift)
        push(InputEvent::Kind::KeyDown, {}, vk::Shift);
    if (control)
        push(InputEvent::Kind::KeyDown, {}, vk::Control);
    push(InputEvent::Kind::KeyDown, {}, virtualKey);
    char16_t c = 0;
    // Back, Tab, Return and Escape also produce a character equal to their key code. Control with
    // a letter produces a control character: Control+C gives 'C' - 'A' + 1 = 3. Other keys queue
    // no Char event.
    if (virtualKey == vk::Back || virtualKey == vk::Tab || virtualKey == vk::Return ||
        virtualKey == vk::Escape)
        c = static_cast<char16_t>(virtualKey);
    else if (control && virtualKey >= 'A' && virtualKey <= 'Z')
        c = static_cast<char16_t>(virtualKey - 'A' + 1);
    if (c)
        push(InputEvent::Kind::Char, {}, 0, c);
    push(InputEvent::Kind::KeyUp, {}, virtualKey);
    if (control)
        push(InputEvent::Kind::KeyUp, {}, vk::Control);
    if (shift)
        push(InputEvent::Kind::KeyUp, {}, vk::Shift);
}

// Searches depth-first in list order. A hidden window is skipped together with all its children,
// and the first exact text match wins.
WindowHandle findIn(const std::vector<WindowHandle>& windows, WStringView text) {
    for (const WindowHandle w : windows) {
        if (!isVisible(w))
            continue;
        if (windowTextOf(w) == text)
            return w;
        if (const WindowHandle found = findIn(childWindows(w), text); found != kNoWindow)
            return found;
    }
    return kNoWindow;
}

}  // namespace

TestDriver::TestDriver(Size screen) {
    // Each driver starts a fresh headless display of the given size. The frozen clock lets timers
    // fall due as advanceTime() moves it.
    resetDisplay({BackendKind::Headless, screen});
    system().freezeClock();
}

TestDriver::~TestDriver() {
    waitForIdle();
    // Iterates over a copy, because destroying a window removes it from topLevels().
    for (const WindowHandle top : std::vector(system().topLevels()))
        destroyWindow(top);
    waitForIdle();
    InputEvent ignored;
    // Discards input that was queued but never handled, such as events from queueKey().
    while (system().popInput(ignored)) {}
    // KeyUp events for Shift and Control go straight to handleInput, bypassing the queue, so a
    // modifier left down does not carry into the next driver.
    for (const std::uint32_t k : {vk::Shift, vk::Control})
        detail::handleInput({InputEvent::Kind::KeyUp, {}, k, 0});
    Message message;
    // Drains every message still queued, until peekMessage finds none.
    while (peekMessage(message, true)) {}
}

void TestDriver::tap(Point p) {
    push(InputEvent::Kind::PenDown, p);
    push(InputEvent::Kind::PenUp, p);
    waitForIdle();
}

void TestDriver::secondaryClick(Point screenPoint) {
    push(InputEvent::Kind::ContextClick, screenPoint);
    waitForIdle();
}

void TestDriver::tap(WindowHandle window) {
    tap(centreOf(window));
}

void TestDriver::tap(WindowHandle window, Point clientPoint) {
    tap(clientToScreen(window, clientPoint));
}

void TestDriver::doubleTap(WindowHandle window) {
    tap(window);
    tap(window);
}

void TestDriver::penDown(Point p) {
    push(InputEvent::Kind::PenDown, p);
    waitForIdle();
}

void TestDriver::penMove(Point p) {
    push(InputEvent::Kind::PenMove, p);
    waitForIdle();
}

void TestDriver::penUp(Point p) {
    push(InputEvent::Kind::PenUp, p);
    waitForIdle();
}

// Moves are interpolated with integer division: from (0,0) to (10,0) in 3 steps gives x = 3, 6,
// 10, so the last move lands on to. With steps of 0 or less, no move is queued.
void TestDriver::drag(Point from, Point to, int steps) {
    push(InputEvent::Kind::PenDown, from);
    for (int i = 1; i <= steps; ++i)
        push(InputEvent::Kind::PenMove,
             {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    push(InputEvent::Kind::PenUp, to);
    waitForIdle();
}

// The pen stays down after the time has elapsed, so a test can check the held state before calling
// penUp().
void TestDriver::holdDown(Point p, std::uint32_t ms) {
    push(InputEvent::Kind::PenDown, p);
    push(InputEvent::Kind::Elapse, {}, ms);
    waitForIdle();
}

void TestDriver::tapAndHold(Point p, std::uint32_t ms) {
    push(InputEvent::Kind::PenDown, p);
    push(InputEvent::Kind::Elapse, {}, ms);
    push(InputEvent::Kind::PenUp, p);
    waitForIdle();
}

void TestDriver::type(WStringView text) {
    for (const char16_t c : text)
        push(InputEvent::Kind::Char, {}, 0, c);
    waitForIdle();
}

void TestDriver::key(std::uint32_t virtualKey, bool shift, bool control) {
    pushKey(virtualKey, shift, control);
    waitForIdle();
}

// Queues the key without waiting. Its events are handled by the next call that waits for idle.
void TestDriver::queueKey(std::uint32_t virtualKey) {
    pushKey(virtualKey, false, false);
}

void TestDriver::rotate() {
    push(InputEvent::Kind::Rotate);
    waitForIdle();
}

void TestDriver::closeFromDesktop() {
    push(InputEvent::Kind::Quit);
    waitForIdle();
}

void TestDriver::wheel(Point screenPoint, int notches) {
    push(InputEvent::Kind::Wheel, screenPoint, static_cast<std::uint32_t>(notches));
    waitForIdle();
}

void TestDriver::advanceTime(std::uint32_t ms) {
    system().advanceClock(ms);
    waitForIdle();
}

void TestDriver::waitForIdle() {
    const auto queue = system().currentQueue();
    // Loops until a pass finds no idle actions. Actions may post messages or queue further
    // actions, and the next pass handles them.
    for (;;) {
        pumpPendingMessages();
        std::vector<std::function<void()>> actions;
        {
            const std::lock_guard lock(queue->mutex);
            // The actions are swapped out under the lock, so they run unlocked and can queue new
            // actions themselves.
            actions.swap(queue->idleActions);
        }
        if (actions.empty())
            return;
        for (auto& action : actions)
            action();
    }
}

Color TestDriver::pixel(Point p) {
    waitForIdle();
    // screenshot() waits for idle again and captures the whole screen just to read one pixel.
    return screenshot().pixel(p.x, p.y);
}

Bitmap TestDriver::screenshot() {
    waitForIdle();
    return captureScreen();
}

Point TestDriver::centreOf(WindowHandle window) {
    const Rect r = windowRect(window);
    // Halves are rounded down: a rect with left 10 and width 5 gives x = 12.
    return {r.left + r.width() / 2, r.top + r.height() / 2};
}

WindowHandle TestDriver::findByText(WindowHandle parent, WStringView text) {
    // A parent of kNoWindow searches every top-level window, hidden ones included as starting
    // points, though findIn then skips them.
    return findIn(parent == kNoWindow ? system().topLevels() : childWindows(parent), text);
}

}  // namespace zavro::ui
