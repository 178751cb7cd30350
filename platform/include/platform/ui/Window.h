#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// Windows: creation, messages, geometry, visibility, focus and capture. Every call is made on the
// thread that owns the window, except postMessage, which any thread may use. Coordinates of a
// child are in its parent's client area; those of a top-level window are screen coordinates.
namespace zavro::ui {

// What createWindow takes.
struct CreateParams {
    WStringView className;
    WStringView text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;
    WindowHandle parent = kNoWindow;  // the parent of a child, the owner of a top-level window
    std::intptr_t id = 0;             // a child's control id
    void* param = nullptr;            // handed to msg::Create in CreateRecord::param
};

// The lParam of msg::Create.
struct CreateRecord {
    void* param = nullptr;
    WindowHandle parent = kNoWindow;
    std::intptr_t id = 0;
    Rect rect;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    const char16_t* text = nullptr;
    const char16_t* className = nullptr;
};

// A control's own state, owned by its window and destroyed with it (after msg::Destroy).
class WindowState {
public:
    virtual ~WindowState() = default;
};

// Makes a window; kNoWindow when the class is unknown or msg::Create answered -1.
WindowHandle createWindow(const CreateParams& params) noexcept;
// Sends msg::Destroy to the window and its children, children first, and forgets them.
bool destroyWindow(WindowHandle window) noexcept;
[[nodiscard]] bool isWindow(WindowHandle window) noexcept;

// Calls the window's procedure now (on the owner thread) and returns its answer; 0 when the
// window is gone. Another thread's window is served by that thread, while this one waits.
LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam = 0,
                    LParam lParam = 0) noexcept;
// Queues the message for the window's thread, or, for a window of another program of the device,
// hands it to that program. False when no such window exists.
bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam = 0,
                 LParam lParam = 0) noexcept;
// What every procedure falls back to for the messages it does not handle.
LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam,
                      LParam lParam) noexcept;
LResult callWindowProc(WindowProc proc, WindowHandle window, std::uint32_t message, WParam wParam,
                       LParam lParam) noexcept;
// Replaces the window's procedure and returns the old one, which the new one calls on.
WindowProc subclassWindow(WindowHandle window, WindowProc proc) noexcept;

[[nodiscard]] std::intptr_t getWindowLong(WindowHandle window, int index) noexcept;
// Returns the previous value. Indexes >= 0 address the class's extra slots (one per index) and,
// for dialogs, the dialog's own values (wl::MessageResult, ...).
std::intptr_t setWindowLong(WindowHandle window, int index, std::intptr_t value) noexcept;

void setWindowState(WindowHandle window, std::unique_ptr<WindowState> state) noexcept;
[[nodiscard]] WindowState* windowState(WindowHandle window) noexcept;
template <class T>
[[nodiscard]] T* stateOf(WindowHandle window) noexcept {
    return dynamic_cast<T*>(windowState(window));
}

[[nodiscard]] WindowHandle getParent(WindowHandle window) noexcept;
[[nodiscard]] WindowHandle getOwner(WindowHandle window) noexcept;
// The window's children, topmost first.
[[nodiscard]] std::vector<WindowHandle> childWindows(WindowHandle window);
// The visible top-level windows, topmost first.
[[nodiscard]] std::vector<WindowHandle> topLevelWindows();
// The top-level window that contains the window.
[[nodiscard]] WindowHandle rootWindow(WindowHandle window) noexcept;
[[nodiscard]] WindowHandle getDialogItem(WindowHandle dialog, int id) noexcept;
[[nodiscard]] int getControlId(WindowHandle window) noexcept;
[[nodiscard]] WString getClassName(WindowHandle window);

[[nodiscard]] WString getWindowText(WindowHandle window);
bool setWindowText(WindowHandle window, WStringView text) noexcept;
// The text as stored, without asking the window (the default handling of the text messages).
[[nodiscard]] const WString& windowTextOf(WindowHandle window) noexcept;

bool showWindow(WindowHandle window, int command) noexcept;
// Visible itself and every ancestor.
[[nodiscard]] bool isVisible(WindowHandle window) noexcept;
bool enableWindow(WindowHandle window, bool enable) noexcept;
[[nodiscard]] bool isEnabled(WindowHandle window) noexcept;
bool moveWindow(WindowHandle window, const Rect& rect, bool repaint = true) noexcept;
// Raises the window to the top of its siblings (a top-level window stays below top-most ones
// unless it is top-most itself).
void bringToFront(WindowHandle window) noexcept;
// The window's rectangle in screen coordinates, its client area in client coordinates.
[[nodiscard]] Rect windowRect(WindowHandle window) noexcept;
[[nodiscard]] Rect clientRect(WindowHandle window) noexcept;
[[nodiscard]] Point clientToScreen(WindowHandle window, Point point) noexcept;
[[nodiscard]] Point screenToClient(WindowHandle window, Point point) noexcept;
// The deepest visible window at a screen point (disabled ones included), or kNoWindow.
[[nodiscard]] WindowHandle windowFromPoint(Point screenPoint) noexcept;

// A top-level window by class and, when given, title; also among the other programs of the
// device (their handles work with postMessage only).
[[nodiscard]] WindowHandle findWindow(WStringView className, WStringView title = {}) noexcept;

WindowHandle setFocus(WindowHandle window) noexcept;
[[nodiscard]] WindowHandle getFocus() noexcept;
WindowHandle setCapture(WindowHandle window) noexcept;
void releaseCapture() noexcept;
[[nodiscard]] WindowHandle getCapture() noexcept;
WindowHandle setActiveWindow(WindowHandle window) noexcept;
[[nodiscard]] WindowHandle getActiveWindow() noexcept;
bool setForegroundWindow(WindowHandle window) noexcept;

// Marks part of the client area (all of it when rect is null) for painting.
void invalidateRect(WindowHandle window, const Rect* rect, bool erase) noexcept;
void validateRect(WindowHandle window, const Rect* rect) noexcept;
// Paints the window now if it has anything to paint.
void updateWindow(WindowHandle window) noexcept;

// The wait cursor: shown while any holder lives.
class WaitCursor {
public:
    WaitCursor() noexcept;
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
[[nodiscard]] bool isWaitCursorShown() noexcept;

}  // namespace zavro::ui
