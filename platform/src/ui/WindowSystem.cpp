/*
 * The process-wide window system keeps the window table keyed by handle, the class list,
 * per-thread message queues, the screen surface with its dirty region, a clock that tests can
 * freeze, and the input fed by the backend. The display starts lazily: backend() and
 * screenSurface() fall back to a headless backend when startDisplay was never called. startDisplay
 * registers the built-in classes and sizes the screen. Drawing code reports changed areas through
 * markScreenDirty, and present hands their bounding box to the backend. Backends push input from
 * pump; the screen thread pops it in arrival order.
 */
#include "WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "DialogState.h"
#include "html/HtmlContainer.h"
#include "platform/text/Case.h"
#include "platform/text/Utf.h"
#include "platform/ui/Window.h"
#include "richink/RichInkView.h"

namespace zavro::ui::detail {

// The default empty Rect gives an empty region, which markScreenDirty then grows.
Region makeRegion(const Rect& rect) {
    const cairo_rectangle_int_t r = toCairo(rect);
    return Region(cairo_region_create_rectangle(&r));
}

Rect toRect(const cairo_rectangle_int_t& r) noexcept {
    return Rect::fromSize(r.x, r.y, r.width, r.height);
}

// An empty Rect becomes a zero-size rectangle at the origin, whatever its corners, so cairo never
// sees its width or height.
cairo_rectangle_int_t toCairo(const Rect& r) noexcept {
    if (r.empty())
        return {0, 0, 0, 0};
    return {r.left, r.top, r.width(), r.height()};
}

// Built on first call and destroyed at process exit; the constructor is private, so this is the
// only instance.
WindowSystem& WindowSystem::instance() {
    static WindowSystem windowSystem;
    return windowSystem;
}

// Returns a non-owning pointer that stays valid until remove erases the handle; unknown handles
// give null.
WindowObject* WindowSystem::find(WindowHandle handle) noexcept {
    const auto it = m_windows.find(static_cast<std::uintptr_t>(handle));
    return it == m_windows.end() ? nullptr : it->second.get();
}

// The handle must be set before the call; operator[] replaces any window already stored under the
// same handle.
WindowObject& WindowSystem::add(std::unique_ptr<WindowObject> window) {
    const std::lock_guard lock(m_tableMutex);
    auto& slot = m_windows[static_cast<std::uintptr_t>(window->handle)];
    slot = std::move(window);
    return *slot;
}

// The window is moved out under the lock and destroyed only when the function returns, so its
// destructor runs without the table mutex held.
void WindowSystem::remove(WindowHandle handle) noexcept {
    std::unique_ptr<WindowObject> gone;
    {
        const std::lock_guard lock(m_tableMutex);
        const auto it = m_windows.find(static_cast<std::uintptr_t>(handle));
        if (it == m_windows.end())
            return;
        gone = std::move(it->second);
        m_windows.erase(it);
    }
    std::erase(m_topLevels, handle);
}

// A window being destroyed counts as ownerless, so posts to it are refused while its teardown
// runs.
bool WindowSystem::ownerThread(WindowHandle handle, std::thread::id& thread) noexcept {
    const std::lock_guard lock(m_tableMutex);
    const auto it = m_windows.find(static_cast<std::uintptr_t>(handle));
    if (it == m_windows.end() || it->second->destroying)
        return false;
    thread = it->second->thread;
    return true;
}

// Linear, case-insensitive search. The class is shared with the windows made from it, so removing
// a class leaves their copies alive.
std::shared_ptr<const WindowClass> WindowSystem::findClass(WStringView name) const noexcept {
    for (const auto& windowClass : m_classes) {
        if (text::compareNoCase(windowClass->name, name) == 0)
            return windowClass;
    }
    return nullptr;
}

// Refuses an empty name, a null procedure and a name already present in any letter case; a copy of
// the class is stored.
bool WindowSystem::addClass(const WindowClass& windowClass) {
    if (windowClass.name.empty() || windowClass.proc == nullptr || findClass(windowClass.name))
        return false;
    m_classes.push_back(std::make_shared<const WindowClass>(windowClass));
    return true;
}

bool WindowSystem::removeClass(WStringView name) {
    return std::erase_if(m_classes, [&](const auto& c) {
               return text::compareNoCase(c->name, name) == 0;
           }) > 0;
}

// A thread's queue is created on first request, even by another thread posting to it, so messages
// can wait before the owner ever reads.
std::shared_ptr<ThreadQueue> WindowSystem::queueOf(std::thread::id thread) {
    const std::lock_guard lock(m_queuesMutex);
    auto& queue = m_queues[thread];
    if (!queue)
        queue = std::make_shared<ThreadQueue>();
    return queue;
}

std::shared_ptr<ThreadQueue> WindowSystem::currentQueue() {
    // Cached per thread, so each thread takes the queues mutex only on its first call.
    thread_local std::shared_ptr<ThreadQueue> queue = queueOf(std::this_thread::get_id());
    return queue;
}

void WindowSystem::ensureDisplay() {
    if (!m_backend)
        startDisplay({}, makeHeadlessBackend());
}

// The flag is set before registering, so a nested call made during registration returns at once.
void WindowSystem::ensureClasses() {
    if (m_classesRegistered)
        return;
    m_classesRegistered = true;
    registerBuiltinClasses();
    htmlview::detail::registerHtmlViewLibrary();
    richink::detail::registerRichInkLibrary();
}

Backend& WindowSystem::backend() {
    ensureDisplay();
    return *m_backend;
}

cairo_surface_t* WindowSystem::screenSurface() {
    ensureDisplay();
    return m_screen;
}

void WindowSystem::startDisplay(const DisplayOptions& options, std::unique_ptr<Backend> backend) {
    m_backend = std::move(backend);
    m_backendKind = options.backend;
    // The desktop's graphics libraries, loaded with the desktop window, tear themselves down at
    // exit before the window system (made earlier) would go: the window goes first, while they
    // can still destroy it, and what runs after draws on a screen of its own.
    static bool releasedAtExit = false;
    if (options.backend == BackendKind::Sdl && !releasedAtExit) {
        releasedAtExit = true;
        // Registered at most once per process, however often startDisplay runs.
        std::atexit([] {
            WindowSystem& s = instance();
            s.m_backend = makeHeadlessBackend();
            s.m_backend->resize(s.m_screenSize);
        });
    }
    ensureClasses();
    // The calling thread becomes the screen thread, the one that takes input and waits on the
    // backend.
    currentQueue()->usesScreen = true;
    m_orientation =
        options.size.cx > options.size.cy ? Orientation::Landscape : Orientation::Portrait;
    // Example: 480x640 gives 96*480/240 = 192; any size whose shorter side is 240 or less stays at
    // 96.
    m_dpi = std::max(96, 96 * std::min(options.size.cx, options.size.cy) / 240);
    setScreen(options.size, m_orientation);
}

void WindowSystem::setScreen(Size size, Orientation orientation) {
    if (m_screen)
        cairo_surface_destroy(m_screen);
    m_screenSize = size;
    m_orientation = orientation;
    // A fresh surface replaces the old one, and the whole screen is marked dirty so the next
    // present shows all of it.
    m_screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
    m_screenDirty = makeRegion({0, 0, size.cx, size.cy});
    if (m_backend)
        m_backend->resize(size);
}

void WindowSystem::markScreenDirty(const Rect& rect) {
    // present resets the region to null, so it is created again on the first mark after each
    // present.
    if (!m_screenDirty)
        m_screenDirty = makeRegion();
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_union_rectangle(m_screenDirty.get(), &r);
}

void WindowSystem::present() {
    if (!m_screenDirty || cairo_region_is_empty(m_screenDirty.get()) || !m_backend)
        return;
    cairo_rectangle_int_t extents;
    // Only the bounding box of the dirty region reaches the backend, not its exact shape.
    cairo_region_get_extents(m_screenDirty.get(), &extents);
    m_screenDirty.reset();
    // Flushed so pending cairo drawing is in the pixel data before the backend reads it.
    cairo_surface_flush(m_screen);
    m_backend->present(m_screen, toRect(extents));
    // The desktop names the screen after the active window (the explorer's current folder).
    const WindowHandle top = rootWindow(active);
    // An active window with empty text leaves the previous title in place; the backend is told
    // only when the text changes.
    if (const WindowObject* w = find(top); w && !w->text.empty()) {
        std::string title = text::toUtf8(w->text);
        if (title != m_title) {
            m_title = std::move(title);
            m_backend->setTitle(m_title);
        }
    }
}

// Milliseconds of the steady clock plus the offset that advanceClock accumulates; zero in
// m_frozenAt means the clock runs.
std::uint64_t WindowSystem::now() const noexcept {
    using namespace std::chrono;
    if (m_frozenAt != 0)
        return m_frozenAt + m_clockOffset;
    return static_cast<std::uint64_t>(
               duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) +
           m_clockOffset;
}

void WindowSystem::freezeClock() noexcept {
    // The offset is subtracted before storing, so offsets keep adding on top. Example: steady time
    // 5000 and offset 200 give now 5200 and a stored 5000; advanceClock(100) then makes now 5300.
    if (m_frozenAt == 0)
        m_frozenAt = now() - m_clockOffset;
}

void WindowSystem::pushInput(const InputEvent& event) {
    const std::lock_guard lock(m_inputMutex);
    m_input.push_back(event);
}

// Events come out in the order they were pushed; on an empty queue the event is left untouched and
// false is returned.
bool WindowSystem::popInput(InputEvent& event) {
    const std::lock_guard lock(m_inputMutex);
    if (m_input.empty())
        return false;
    event = m_input.front();
    m_input.pop_front();
    return true;
}

}  // namespace zavro::ui::detail
