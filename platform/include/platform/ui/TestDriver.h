#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/WString.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Types.h"

// Drives the window system the way a user would, for UI tests on the headless backend: taps,
// drags, holds, typing and keys, then waits until every resulting message was handled. The
// window system's clock only moves when told to (advanceTime, hold), so timers and gestures are
// exact. Every call is made on the thread of the windows.
namespace zavro::ui {

class TestDriver {
public:
    // A fresh headless screen of that portrait size.
    explicit TestDriver(Size screen = {480, 640});
    // Destroys the windows that are left, so the next test starts on an empty screen.
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    void tap(Point screenPoint);
    // Taps the middle of a window (or a point of its client area).
    void tap(WindowHandle window);
    void tap(WindowHandle window, Point clientPoint);
    void doubleTap(WindowHandle window);
    void penDown(Point screenPoint);
    void penMove(Point screenPoint);
    void penUp(Point screenPoint);
    void drag(Point from, Point to, int steps = 4);
    // Pen down and held still for the time; it stays down.
    void holdDown(Point screenPoint, std::uint32_t ms = kHoldMs + 50);
    // Pen down, held still for the time, pen up.
    void tapAndHold(Point screenPoint, std::uint32_t ms = kHoldMs + 50);
    // Characters as typed on the soft keyboard.
    void type(WStringView text);
    // A key with its characters (Back, Tab, Return and Escape make one too), optionally with
    // Shift or Control held.
    void key(std::uint32_t virtualKey, bool shift = false, bool control = false);
    // The same, queued without waiting: for a key that opens a modal loop (a menu's choice that
    // shows a dialog) pressed from an action waiting for idleness, so that the loop that ran the
    // action goes on, handles the key and runs the actions meant for the dialog.
    void queueKey(std::uint32_t virtualKey);
    // Turns the screen as the device's rotation key does.
    void rotate();
    // Closes the program as the desktop's close button does.
    void closeFromDesktop();
    // A desktop mouse's secondary (right) button pressed over a point.
    void secondaryClick(Point screenPoint);
    // Turns a desktop mouse's wheel by `notches` (positive away from the user) over a point.
    void wheel(Point screenPoint, int notches);
    // Moves the clock on and handles what became due (timers fire once per pass).
    void advanceTime(std::uint32_t ms);
    // Handles everything queued, including actions waiting for idleness, until nothing is left.
    void waitForIdle();

    [[nodiscard]] Color pixel(Point screenPoint);
    [[nodiscard]] Bitmap screenshot();
    [[nodiscard]] Point centreOf(WindowHandle window);
    // The first visible descendant (or top-level window when parent is kNoWindow) whose text is
    // exactly `text`.
    [[nodiscard]] WindowHandle findByText(WindowHandle parent, WStringView text);
};

}  // namespace zavro::ui
