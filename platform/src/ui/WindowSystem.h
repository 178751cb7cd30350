#pragma once

#include <cairo.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backend/Backend.h"
#include "platform/base/WString.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"

// The process's window system: the window table, z-order, focus and capture, the screen and the
// per-thread queues. Internal to the platform library.
namespace zavro::ui::detail {

struct RegionDeleter {
    void operator()(cairo_region_t* region) const noexcept { cairo_region_destroy(region); }
};
using Region = std::unique_ptr<cairo_region_t, RegionDeleter>;
Region makeRegion(const Rect& rect = {});
Rect toRect(const cairo_rectangle_int_t& r) noexcept;
cairo_rectangle_int_t toCairo(const Rect& r) noexcept;

struct WindowObject {
    WindowHandle handle{};
    std::shared_ptr<const WindowClass> windowClass;
    WindowProc proc = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    WString text;
    Rect rect;  // in the parent's client coordinates; screen coordinates at the top level
    WindowHandle parent{};
    WindowHandle owner{};
    std::intptr_t id = 0;
    std::intptr_t userData = 0;
    std::vector<std::intptr_t> extra;
    std::intptr_t dialogLongs[3] = {0, 0, 0};
    std::unique_ptr<WindowState> state;
    std::vector<WindowHandle> children;  // topmost first
    Region update;                       // client coordinates; null when nothing to paint
    bool erase = false;
    bool frameDirty = false;
    bool destroying = false;
    std::thread::id thread;
};

// A message sent from another thread, served by the owner thread while the sender waits.
struct SentMessage {
    WindowHandle window{};
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    LResult result = 0;
    bool done = false;
    std::shared_ptr<struct ThreadQueue> sender;
};

// A descriptor whose input is announced to a window by a posted message (watchDescriptor).
struct DescriptorWatch {
    int fd = -1;
    WindowHandle window{};
    std::uint32_t message = 0;
    bool pending = false;  // the message is queued and not yet taken
};

struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Message> posted;
    std::deque<SentMessage*> sent;
    bool quit = false;
    int quitCode = 0;
    std::vector<std::function<void()>> idleActions;
    bool usesScreen = false;  // the thread that takes input and waits on the backend
    std::vector<DescriptorWatch> descriptors;  // only this queue's thread touches them
};

struct TimerRecord {
    WindowHandle window{};
    std::uintptr_t id = 0;
    std::uint32_t interval = 0;
    std::uint64_t due = 0;
    TimerProc proc = nullptr;
    std::thread::id thread;
};

class WindowSystem {
public:
    static WindowSystem& instance();

    WindowObject* find(WindowHandle handle) noexcept;
    WindowObject& add(std::unique_ptr<WindowObject> window);
    void remove(WindowHandle handle) noexcept;
    // The thread that owns a window, for posts from any thread; false when there is none.
    bool ownerThread(WindowHandle handle, std::thread::id& thread) noexcept;
    std::uintptr_t nextHandle() noexcept { return m_nextHandle++; }

    std::shared_ptr<const WindowClass> findClass(WStringView name) const noexcept;
    bool addClass(const WindowClass& windowClass);
    bool removeClass(WStringView name);

    std::shared_ptr<ThreadQueue> queueOf(std::thread::id thread);
    std::shared_ptr<ThreadQueue> currentQueue();

    // The screen and the backend; started on first use.
    Backend& backend();
    void ensureDisplay();
    void ensureClasses();
    cairo_surface_t* screenSurface();
    Size screenSize() const noexcept { return m_screenSize; }
    Orientation orientation() const noexcept { return m_orientation; }
    int dpi() const noexcept { return m_dpi; }
    void setScreen(Size size, Orientation orientation);
    void startDisplay(const DisplayOptions& options, std::unique_ptr<Backend> backend);
    [[nodiscard]] BackendKind backendKind() const noexcept { return m_backendKind; }
    void markScreenDirty(const Rect& rect);
    // Shows what was drawn since the last call.
    void present();

    std::vector<WindowHandle>& topLevels() noexcept { return m_topLevels; }
    std::vector<TimerRecord>& timers() noexcept { return m_timers; }
    std::uint64_t now() const noexcept;
    void advanceClock(std::uint32_t ms) noexcept { m_clockOffset += ms; }
    // A frozen clock moves only by advanceClock (the test driver's time).
    void freezeClock() noexcept;
    [[nodiscard]] bool clockFrozen() const noexcept { return m_frozenAt != 0; }

    WindowHandle focus{};
    WindowHandle capture{};
    WindowHandle active{};
    int waitCursors = 0;

    // Input from the backend, taken by the screen thread.
    void pushInput(const InputEvent& event);
    bool popInput(InputEvent& event);

private:
    WindowSystem() = default;

    mutable std::mutex m_tableMutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<WindowObject>> m_windows;
    std::uintptr_t m_nextHandle = 0x10000;
    std::vector<std::shared_ptr<const WindowClass>> m_classes;
    bool m_classesRegistered = false;
    std::mutex m_queuesMutex;
    std::unordered_map<std::thread::id, std::shared_ptr<ThreadQueue>> m_queues;
    std::vector<WindowHandle> m_topLevels;
    std::vector<TimerRecord> m_timers;
    std::uint64_t m_clockOffset = 0;
    std::uint64_t m_frozenAt = 0;

    std::unique_ptr<Backend> m_backend;
    BackendKind m_backendKind = BackendKind::Headless;
    cairo_surface_t* m_screen = nullptr;
    Size m_screenSize{480, 640};
    Orientation m_orientation = Orientation::Portrait;
    int m_dpi = 96;
    Region m_screenDirty;
    std::string m_title;  // what the backend was last told to show as the title
    std::mutex m_inputMutex;
    std::deque<InputEvent> m_input;
};

inline WindowSystem& system() {
    return WindowSystem::instance();
}
inline WindowObject* windowObject(WindowHandle handle) noexcept {
    return system().find(handle);
}

// Where a window's client area lies on the screen, and its frame.
Rect screenRectOf(const WindowObject& window) noexcept;
Rect clientAreaOf(const WindowObject& window) noexcept;  // in window coordinates
Point clientOriginOnScreen(const WindowObject& window) noexcept;
// The part of the screen where the window's client area shows (children and windows above cut
// out), in screen coordinates; with frame, the whole window instead of its client area.
Region visibleRegion(const WindowObject& window, bool frame);
bool isShown(const WindowObject& window) noexcept;

// Marks everything of the screen rectangle for painting, in every window it touches.
void invalidateScreen(const Rect& screenRect);
// The first window of this thread that needs painting, parents before children.
WindowObject* nextWindowToPaint();
// Paints the screen's background where no window is.
void paintDesktop();
// Draws the frame (border, caption) of a window.
void paintFrame(WindowObject& window);
// Where the caption's "ok" button lies, in window coordinates; empty when it has none.
Rect captionOkRect(const WindowObject& window);

// Turns one backend event into window messages.
void handleInput(const InputEvent& event);
// Serves messages that other threads sent to this one.
void serveSentMessages(ThreadQueue& queue);
// Takes the next due timer of this thread as a message.
bool takeDueTimer(Message& message);
// Milliseconds to the next timer of this thread, or -1 for none.
int timeToNextTimer();
void dropTimersOf(WindowHandle window);

// The open pop-up menu that takes the keys while a menu is tracked, else kNoWindow.
WindowHandle menuKeyTarget() noexcept;

// Gives the dialog manager the first look at a message for modeless dialogs.
bool routeToDialog(const Message& message);

// Remote windows (other programs of the device).
void publishWindow(const WindowObject& window);
void unpublishWindow(WindowHandle handle);
WindowHandle findRemoteWindow(WStringView className, WStringView title);
bool postRemote(WindowHandle handle, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace zavro::ui::detail
