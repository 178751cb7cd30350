/*
 * Keeps the window objects held by system() and implements the window calls on them. These cover
 * creation and recursive destruction, sending messages across threads, window longs, text,
 * visibility, geometry, hit testing, focus, capture, activation and invalidation. Top-level
 * windows are kept front to back in system().topLevels(), with top-most ones first, and children
 * front to back in their parent's children list. Hit testing and activation both follow that
 * order. Focus, capture and the active window are single handles in system(), set here before the
 * matching notifications go out. Because handlers may destroy windows during any sendMessage,
 * windows are looked up again by handle afterwards.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "WindowSystem.h"
#include "platform/text/Case.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Screen.h"

namespace zavro::ui {

using detail::system;
using detail::windowObject;
using detail::WindowObject;

namespace {

bool isTopmost(const WindowObject& w) {
    return (w.exStyle & exstyle::Topmost) != 0;
}

// Puts a top-level window at the top of its band (top-most windows above the rest).
void insertTopLevel(WindowHandle handle, bool topmost) {
    // Removes the handle first, so a window already in the list is moved rather than listed twice.
    auto& list = system().topLevels();
    std::erase(list, handle);
    auto at = list.begin();
    // A top-most window goes to the very front. Any other window goes just before the first live
    // window that is not top-most, which is behind the top-most band. If there is no such window,
    // it goes to the end.
    if (!topmost) {
        at = std::find_if(list.begin(), list.end(), [](WindowHandle h) {
            const WindowObject* w = windowObject(h);
            return w && !isTopmost(*w);
        });
    }
    list.insert(at, handle);
}

void invalidateWhole(WindowObject& w) {
    if (detail::isShown(w))
        detail::invalidateScreen(detail::screenRectOf(w));
}

void destroyTree(WindowHandle handle) {
    WindowObject* w = windowObject(handle);
    // The destroying flag stops re-entry when a handler or an owned window's destruction leads
    // back to this window.
    if (!w || w->destroying)
        return;
    w->destroying = true;
    auto& s = system();
    // Capture is released before any message goes out, so the dying window no longer receives
    // captured input.
    if (s.capture == handle)
        releaseCapture();
    // Owned windows (dialogs, menu bars, dropped lists) go with their owner.
    if (!(w->style & style::Child)) {
        // Works on a copy because destroying owned windows changes topLevels(). Each owned
        // window's screen area is read before it goes, because the object no longer exists
        // afterwards.
        for (const WindowHandle top : std::vector(s.topLevels())) {
            const WindowObject* owned = windowObject(top);
            if (owned && owned->owner == handle && !owned->destroying) {
                const Rect area = detail::screenRectOf(*owned);
                const bool shown = detail::isShown(*owned);
                destroyTree(top);
                if (shown)
                    detail::invalidateScreen(area);
            }
        }
    }
    // The handler sees the window still intact, with its children, focus and timers. The object is
    // looked up again afterwards in case the handler removed it.
    sendMessage(handle, msg::Destroy);
    w = windowObject(handle);
    if (!w)
        return;
    // Children are destroyed over a copy of the list, because each child erases itself from it.
    for (const WindowHandle child : std::vector(w->children))
        destroyTree(child);
    w = windowObject(handle);
    if (!w)
        return;
    // Active is cleared here without an Activate message. destroyWindow chooses a new active
    // window afterwards.
    if (s.focus == handle)
        s.focus = kNoWindow;
    if (s.active == handle)
        s.active = kNoWindow;
    detail::dropTimersOf(handle);
    // Only top-level windows were published, so only they are unpublished.
    if (!(w->style & style::Child))
        detail::unpublishWindow(handle);
    // The window's state object is freed before the window leaves its parent's list and the
    // system.
    w->state.reset();
    if (WindowObject* parent = windowObject(w->parent); parent && (w->style & style::Child))
        std::erase(parent->children, handle);
    s.remove(handle);
}

}  // namespace

// Fails with kNoWindow for an unknown class, or for a child whose parent handle is not a window.
// For a window without the Child style, params.parent becomes its owner and its id is forced to 0.
WindowHandle createWindow(const CreateParams& params) noexcept {
    auto& s = system();
    s.ensureDisplay();
    auto windowClass = s.findClass(params.className);
    if (!windowClass)
        return kNoWindow;
    const bool child = (params.style & style::Child) != 0;
    WindowObject* parent = windowObject(params.parent);
    if (child && !parent)
        return kNoWindow;

    auto object = std::make_unique<WindowObject>();
    object->handle = static_cast<WindowHandle>(s.nextHandle());
    object->windowClass = windowClass;
    object->proc = windowClass->proc;
    object->style = params.style;
    object->exStyle = params.exStyle;
    object->text = WString(params.text);
    object->rect = params.rect;
    object->parent = child ? params.parent : kNoWindow;
    object->owner = child ? kNoWindow : params.parent;
    object->id = child ? params.id : 0;
    // The extra slots are sized from the class's windowExtra, and a negative value counts as 0.
    object->extra.assign(static_cast<std::size_t>(std::max(0, windowClass->windowExtra)), 0);
    object->thread = std::this_thread::get_id();
    object->frameDirty = true;
    // The window is registered and linked into its parent or the top-level list before Create is
    // sent, so the Create handler can already use the handle.
    WindowObject& w = s.add(std::move(object));
    const WindowHandle handle = w.handle;
    if (child)
        parent->children.push_back(handle);
    else
        insertTopLevel(handle, isTopmost(w));

    // The text and class name pointers point into the window object and the class, and stay valid
    // for the duration of the Create call.
    CreateRecord record{params.param, params.parent,  params.id,      params.rect,
                        params.style, params.exStyle, w.text.c_str(), windowClass->name.c_str()};
    // A Create handler returning -1 cancels the creation, and the partly made window is destroyed.
    if (sendMessage(handle, msg::Create, 0, toLParam(&record)) == -1) {
        destroyTree(handle);
        return kNoWindow;
    }
    // Looked up again because the Create handler may have destroyed the window.
    if (WindowObject* made = windowObject(handle)) {
        // The system's own pop-ups (menus, dropped lists, the menu bar) are never looked for.
        if (!child && !(made->exStyle & exstyle::NoActivate))
            detail::publishWindow(*made);
        invalidateWhole(*made);
        // A top-level window created visible is activated straight away, unless it has NoActivate.
        if ((made->style & style::Visible) && !child && !(made->exStyle & exstyle::NoActivate))
            setActiveWindow(handle);
    }
    // The final check covers windows destroyed during publishing, painting or activation.
    return isWindow(handle) ? handle : kNoWindow;
}

bool destroyWindow(WindowHandle window) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return false;
    // Activity, screen area, visibility and owner are read first, because the object is gone after
    // destroyTree.
    const bool wasActive = system().active == window;
    const Rect area = detail::screenRectOf(*w);
    const bool shown = detail::isShown(*w);
    const WindowHandle owner = w->owner;
    destroyTree(window);
    if (shown)
        detail::invalidateScreen(area);
    // If the destroyed window was active, activation passes to its owner when that is still
    // visible. Otherwise it passes to the front-most visible top-level window, or stays empty when
    // there is none.
    if (wasActive) {
        if (isWindow(owner) && isVisible(owner)) {
            setActiveWindow(owner);
        } else {
            for (const WindowHandle top : system().topLevels()) {
                if (isVisible(top)) {
                    setActiveWindow(top);
                    break;
                }
            }
        }
    }
    return true;
}

bool isWindow(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w && !w->destroying;
}

LResult sendMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                    LParam lParam) noexcept {
    WindowObject* w = windowObject(window);
    // A window of the calling thread is served by a direct call to its procedure.
    if (w && w->thread == std::this_thread::get_id())
        return w->proc(window, message, wParam, lParam);
    std::thread::id thread;
    // A handle that no thread owns gives 0.
    if (!system().ownerThread(window, thread))
        return 0;
    // Another thread's window: its thread serves the message while this one waits, serving what
    // is sent to it meanwhile so that two threads sending to each other cannot deadlock.
    auto& s = system();
    const auto target = s.queueOf(thread);
    const auto own = s.currentQueue();
    // The request lives on this stack. Its address stays valid because this function does not
    // return until sent.done is true.
    detail::SentMessage sent{window, message, wParam, lParam, 0, false, own};
    {
        const std::lock_guard lock(target->mutex);
        target->sent.push_back(&sent);
    }
    target->wake.notify_all();
    std::unique_lock lock(own->mutex);
    // Messages sent to this thread while it waits are served with the lock released, then the loop
    // checks again. Otherwise the thread sleeps on its own wake signal.
    while (!sent.done) {
        if (!own->sent.empty()) {
            lock.unlock();
            detail::serveSentMessages(*own);
            lock.lock();
            continue;
        }
        own->wake.wait(lock);
    }
    return sent.result;
}

bool postMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                 LParam lParam) noexcept {
    // The broadcast goes to every top-level window, hidden ones included, over a copy of the list,
    // and always reports success.
    if (window == kBroadcast) {
        for (const WindowHandle top : std::vector(system().topLevels()))
            postMessage(top, message, wParam, lParam);
        return true;
    }
    std::thread::id thread;
    // A handle that no thread here owns is passed to postRemote, and its result is returned.
    if (!system().ownerThread(window, thread))
        return detail::postRemote(window, message, wParam, lParam);
    const auto queue = system().queueOf(thread);
    {
        const std::lock_guard lock(queue->mutex);
        // The message is stamped with the tick count at posting. The owning thread is then woken.
        queue->posted.push_back({window, message, wParam, lParam, tickCount()});
    }
    queue->wake.notify_all();
    return true;
}

LResult callWindowProc(WindowProc proc, WindowHandle window, std::uint32_t message, WParam wParam,
                       LParam lParam) noexcept {
    return proc ? proc(window, message, wParam, lParam) : 0;
}

// Returns the procedure that was replaced, which the new one can forward to through
// callWindowProc. A null procedure or a dead handle changes nothing and gives null.
WindowProc subclassWindow(WindowHandle window, WindowProc proc) noexcept {
    WindowObject* w = windowObject(window);
    if (!w || !proc)
        return nullptr;
    return std::exchange(w->proc, proc);
}

LResult defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam,
                      LParam lParam) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return 0;
    switch (message) {
        case msg::BringForward:
            setForegroundWindow(window);
            return 0;
        case msg::SetText: {
            const auto* text = fromLParam<const char16_t>(lParam);
            w->text = text ? WString(text) : WString();
            // All bits of style::Caption must be set for the frame to be redrawn with the new
            // title.
            if ((w->style & style::Caption) == style::Caption) {
                w->frameDirty = true;
                invalidateRect(window, nullptr, false);
            }
            // Other programs look top-level windows up by title too.
            if (!(w->style & style::Child) && !(w->exStyle & exstyle::NoActivate))
                detail::publishWindow(*w);
            return 1;
        }
        case msg::GetText: {
            auto* buffer = fromLParam<char16_t>(lParam);
            // wParam is the buffer capacity in characters, terminator included. Text "Hello" with
            // wParam 4 copies "Hel", writes a terminator and returns 3.
            if (!buffer || wParam == 0)
                return 0;
            const std::size_t count = std::min<std::size_t>(w->text.size(), wParam - 1);
            std::copy_n(w->text.begin(), count, buffer);
            buffer[count] = u'\0';
            return static_cast<LResult>(count);
        }
        case msg::GetTextLength:
            return static_cast<LResult>(w->text.size());
        case msg::EraseBackground: {
            // A class without a background brush, or with a hollow one, leaves erasing undone and
            // returns 0.
            if (!w->windowClass->background || w->windowClass->background->hollow)
                return 0;
            // For this message the device context arrives in wParam, not lParam.
            auto* dc = fromLParam<DeviceContext>(static_cast<LParam>(wParam));
            dc->fillRect(clientRect(window), *w->windowClass->background);
            return 1;
        }
        case msg::Paint: {
            // Opens and closes a PaintScope without drawing anything.
            const PaintScope paint(window);
            return 0;
        }
        case msg::NcPaint:
            detail::paintFrame(*w);
            return 0;
        case msg::Close:
            destroyWindow(window);
            return 0;
        case msg::ContextMenu:
            // A child passes the message to its parent, so it travels up until a window handles it
            // or a top-level window is reached.
            if ((w->style & style::Child) && isWindow(w->parent))
                return sendMessage(w->parent, message, wParam, lParam);
            return 0;
        // Returning 0 leaves control colours to the caller's defaults.
        case msg::CtlColorStatic:
        case msg::CtlColorButton:
        case msg::CtlColorDialog:
        case msg::CtlColorEdit:
        case msg::CtlColorListBox:
        case msg::CtlColorScrollBar:
            return 0;
        default:
            return 0;
    }
}

std::intptr_t getWindowLong(WindowHandle window, int index) noexcept {
    const WindowObject* w = windowObject(window);
    if (!w)
        return 0;
    switch (index) {
        case wl::WindowProc:
            return reinterpret_cast<std::intptr_t>(w->proc);
        case wl::Id:
            return w->id;
        case wl::Style:
            return w->style;
        case wl::ExStyle:
            return w->exStyle;
        case wl::UserData:
            return w->userData;
        default:
            break;
    }
    // After the named indices, the index is tried as a slot of the class's extra storage, and then
    // as a dialog long. A dialog long must be a multiple of 4 no greater than wl::DialogUser, and
    // index 8 reads dialogLongs[2]. An index that is an extra slot never reaches the dialog longs.
    if (index >= 0 && static_cast<std::size_t>(index) < w->extra.size())
        return w->extra[static_cast<std::size_t>(index)];
    if (index >= 0 && index <= wl::DialogUser && index % 4 == 0)
        return w->dialogLongs[index / 4];
    return 0;
}

// Mirrors getWindowLong's index rules and returns the previous value. Only wl::Style triggers
// further work.
std::intptr_t setWindowLong(WindowHandle window, int index, std::intptr_t value) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return 0;
    switch (index) {
        case wl::WindowProc:
            return reinterpret_cast<std::intptr_t>(
                std::exchange(w->proc, reinterpret_cast<WindowProc>(value)));
        case wl::Id:
            return std::exchange(w->id, value);
        case wl::Style: {
            const auto old = w->style;
            w->style = static_cast<std::uint32_t>(value);
            // The window is invalidated only when the Visible bit changes.
            if ((old ^ w->style) & style::Visible)
                invalidateWhole(*w);
            // StyleChanged is sent after the new style is stored, so a handler reading the style
            // sees the new value. The message carries both the old and the new value.
            if (old != w->style) {
                // Controls lay themselves out again (a list view changing its view).
                StyleChange change{old, static_cast<std::uint32_t>(value)};
                sendMessage(window, msg::StyleChanged, static_cast<WParam>(wl::Style),
                            toLParam(&change));
            }
            return old;
        }
        case wl::ExStyle:
            return std::exchange(w->exStyle, static_cast<std::uint32_t>(value));
        case wl::UserData:
            return std::exchange(w->userData, value);
        default:
            break;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < w->extra.size())
        return std::exchange(w->extra[static_cast<std::size_t>(index)], value);
    if (index >= 0 && index <= wl::DialogUser && index % 4 == 0)
        return std::exchange(w->dialogLongs[index / 4], value);
    return 0;
}

// Replaces and frees any previous state object. An unknown handle drops the new state.
void setWindowState(WindowHandle window, std::unique_ptr<WindowState> state) noexcept {
    if (WindowObject* w = windowObject(window))
        w->state = std::move(state);
}

WindowState* windowState(WindowHandle window) noexcept {
    WindowObject* w = windowObject(window);
    return w ? w->state.get() : nullptr;
}

WindowHandle getParent(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w ? w->parent : kNoWindow;
}

WindowHandle getOwner(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w ? w->owner : kNoWindow;
}

// Returns a copy, so callers may destroy children while iterating over it.
std::vector<WindowHandle> childWindows(WindowHandle window) {
    const WindowObject* w = windowObject(window);
    return w ? w->children : std::vector<WindowHandle>{};
}

// Visible top-level windows only, in front-to-back order.
std::vector<WindowHandle> topLevelWindows() {
    std::vector<WindowHandle> result;
    for (const WindowHandle h : system().topLevels()) {
        if (isVisible(h))
            result.push_back(h);
    }
    return result;
}

namespace {

// Whether a top-level window is owned, directly or through other windows, by another.
bool isOwnedBy(WindowHandle window, WindowHandle owner) noexcept {
    // Walks the owner chain, turning each owner into its root window before checking it and before
    // moving on to its owner.
    for (WindowHandle w = getOwner(window); w != kNoWindow; w = getOwner(rootWindow(w))) {
        if (rootWindow(w) == owner)
            return true;
    }
    return false;
}

}  // namespace

WindowHandle rootWindow(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    // Climbs through parents while the window has the Child style. A missing parent stops the
    // climb at the last window found.
    while (w && (w->style & style::Child)) {
        const WindowObject* parent = windowObject(w->parent);
        if (!parent)
            break;
        w = parent;
    }
    return w ? w->handle : kNoWindow;
}

WindowHandle getDialogItem(WindowHandle dialog, int id) noexcept {
    const WindowObject* w = windowObject(dialog);
    if (!w)
        return kNoWindow;
    // Only direct children are searched, and the first one with the id is returned.
    for (const WindowHandle child : w->children) {
        if (const WindowObject* c = windowObject(child); c && c->id == id)
            return child;
    }
    return kNoWindow;
}

int getControlId(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w ? static_cast<int>(w->id) : 0;
}

WString getClassName(WindowHandle window) {
    const WindowObject* w = windowObject(window);
    return w ? w->windowClass->name : WString();
}

WString getWindowText(WindowHandle window) {
    // Goes through messages, so a subclassed window can supply its own text.
    const auto length = sendMessage(window, msg::GetTextLength);
    if (length <= 0)
        return {};
    // The buffer has one extra character for the terminator. The result is clamped to [0, length]
    // in case the handler reports a count outside it.
    WString text(static_cast<std::size_t>(length) + 1, u'\0');
    const auto copied = sendMessage(window, msg::GetText, text.size(), toLParam(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
    return text;
}

bool setWindowText(WindowHandle window, WStringView text) noexcept {
    // The view is copied so the handler gets a terminated string. A dead window gives false.
    const WString copy(text);
    return isWindow(window) && sendMessage(window, msg::SetText, 0, toLParam(copy.c_str())) != 0;
}

// Reads the stored text directly without sending any message. The reference is valid only until
// the window's text changes or the window is destroyed. Unknown handles give a static empty
// string.
const WString& windowTextOf(WindowHandle window) noexcept {
    static const WString kEmpty;
    const WindowObject* w = windowObject(window);
    return w ? w->text : kEmpty;
}

// Returns the previous visibility. Any command other than sw::Hide shows the window, and a call
// that changes nothing returns at once.
bool showWindow(WindowHandle window, int command) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return false;
    const bool wasVisible = (w->style & style::Visible) != 0;
    const bool show = command != sw::Hide;
    if (wasVisible == show)
        return wasVisible;
    // When hiding, the area is invalidated while the window still counts as shown, so what lies
    // beneath gets repainted.
    if (!show)
        invalidateWhole(*w);
    sendMessage(window, msg::ShowWindow, show ? 1 : 0, 0);
    // Looked up again because the ShowWindow handler may have destroyed the window.
    w = windowObject(window);
    if (!w)
        return wasVisible;
    w->style = show ? (w->style | style::Visible) : (w->style & ~style::Visible);
    if (show) {
        w->frameDirty = true;
        invalidateWhole(*w);
    }
    auto& s = system();
    if (!(w->style & style::Child)) {
        // Showing activates a top-level window unless the command is sw::ShowNoActivate or the
        // window has NoActivate. Hiding the active window passes activation to its owner if the
        // owner is visible, and otherwise leaves none.
        if (show && command != sw::ShowNoActivate && !(w->exStyle & exstyle::NoActivate))
            setActiveWindow(window);
        if (!show && s.active == window) {
            const WindowHandle owner = w->owner;
            setActiveWindow(isVisible(owner) ? owner : kNoWindow);
        }
    } else if (!show && s.focus != kNoWindow) {
        // If the focused window is this child or one of its descendants, focus moves to the
        // child's parent.
        for (WindowHandle f = s.focus; f != kNoWindow; f = getParent(f)) {
            if (f == window) {
                setFocus(w->parent);
                break;
            }
        }
    }
    return wasVisible;
}

bool isVisible(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w && detail::isShown(*w);
}

bool enableWindow(WindowHandle window, bool enable) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return false;
    // Returns whether the window was disabled before the call. A call that changes nothing returns
    // at once, without a message.
    const bool wasDisabled = (w->style & style::Disabled) != 0;
    if (wasDisabled == !enable)
        return wasDisabled;
    w->style = enable ? (w->style & ~style::Disabled) : (w->style | style::Disabled);
    sendMessage(window, msg::Enable, enable ? 1 : 0, 0);
    // Focus is cleared only when the disabled window itself has it, not one of its descendants.
    if (!enable && system().focus == window)
        setFocus(kNoWindow);
    invalidateRect(window, nullptr, true);
    return wasDisabled;
}

bool isEnabled(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w && !(w->style & style::Disabled);
}

// An unchanged rect returns true without invalidating or sending any message. With repaint set,
// both the old and the new areas are invalidated.
bool moveWindow(WindowHandle window, const Rect& rect, bool repaint) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return false;
    const Rect before = w->rect;
    if (before == rect)
        return true;
    if (repaint)
        invalidateWhole(*w);
    w->rect = rect;
    w->frameDirty = true;
    if (repaint)
        invalidateWhole(*w);
    // Move carries the new client origin relative to the parent's client origin, or to the screen
    // for a top-level window.
    if (before.left != rect.left || before.top != rect.top) {
        const Point origin = detail::clientOriginOnScreen(*w);
        const Point parentOrigin = (w->style & style::Child)
                                       ? detail::clientOriginOnScreen(*windowObject(w->parent))
                                       : Point{};
        sendMessage(window, msg::Move, 0,
                    makeLParam(origin.x - parentOrigin.x, origin.y - parentOrigin.y));
    }
    // Size carries the new client width and height, which clientRect gives as right and bottom
    // because its origin is 0,0.
    if (before.width() != rect.width() || before.height() != rect.height()) {
        const Rect client = clientRect(window);
        sendMessage(window, msg::Size, kSizeRestored, makeLParam(client.right, client.bottom));
    }
    return true;
}

void bringToFront(WindowHandle window) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return;
    // The front of a child list is the top, because deepestChildAt tests children in list order
    // and takes the first hit.
    if (w->style & style::Child) {
        auto& siblings = windowObject(w->parent)->children;
        std::erase(siblings, window);
        siblings.insert(siblings.begin(), window);
    } else {
        insertTopLevel(window, isTopmost(*w));
    }
    invalidateWhole(*w);
}

Rect windowRect(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    return w ? detail::screenRectOf(*w) : Rect{};
}

// The client rect always starts at 0,0, so right and bottom are its width and height.
Rect clientRect(WindowHandle window) noexcept {
    const WindowObject* w = windowObject(window);
    if (!w)
        return {};
    const Rect area = detail::clientAreaOf(*w);
    return {0, 0, area.width(), area.height()};
}

Point clientToScreen(WindowHandle window, Point point) noexcept {
    const WindowObject* w = windowObject(window);
    if (!w)
        return point;
    const Point origin = detail::clientOriginOnScreen(*w);
    return {point.x + origin.x, point.y + origin.y};
}

Point screenToClient(WindowHandle window, Point point) noexcept {
    const WindowObject* w = windowObject(window);
    if (!w)
        return point;
    const Point origin = detail::clientOriginOnScreen(*w);
    return {point.x - origin.x, point.y - origin.y};
}

namespace {

// Returns the deepest window under the point. Hidden children are skipped with all their
// descendants. When only transparent children contain the point, the first of them is returned
// without searching inside it.
WindowHandle deepestChildAt(const WindowObject& w, Point screenPoint) {
    WindowHandle transparent = kNoWindow;
    for (const WindowHandle child : w.children) {
        const WindowObject* c = windowObject(child);
        if (!c || !(c->style & style::Visible) || !detail::screenRectOf(*c).contains(screenPoint))
            continue;
        // A transparent window takes the pen only where no sibling below it does.
        if (c->exStyle & exstyle::Transparent) {
            if (transparent == kNoWindow)
                transparent = child;
            continue;
        }
        return deepestChildAt(*c, screenPoint);
    }
    return transparent != kNoWindow ? transparent : w.handle;
}

}  // namespace

// The first visible top-level window containing the point wins, which is the front-most one.
// Disabled windows are not skipped.
WindowHandle windowFromPoint(Point screenPoint) noexcept {
    for (const WindowHandle top : system().topLevels()) {
        const WindowObject* w = windowObject(top);
        if (w && (w->style & style::Visible) && detail::screenRectOf(*w).contains(screenPoint))
            return deepestChildAt(*w, screenPoint);
    }
    return kNoWindow;
}

WindowHandle findWindow(WStringView className, WStringView title) noexcept {
    for (const WindowHandle top : system().topLevels()) {
        const WindowObject* w = windowObject(top);
        // The class name is compared without case and the title exactly. An empty title matches
        // any title.
        if (!w || w->destroying || text::compareNoCase(w->windowClass->name, className) != 0)
            continue;
        if (title.empty() || w->text == title)
            return top;
    }
    // With no local match, windows of other programs are searched.
    return detail::findRemoteWindow(className, title);
}

WindowHandle setFocus(WindowHandle window) noexcept {
    auto& s = system();
    const WindowHandle old = s.focus;
    // A dead handle leaves focus unchanged. kNoWindow clears focus.
    if (window != kNoWindow && !isWindow(window))
        return old;
    if (old == window)
        return old;
    // Focus is stored before KillFocus is sent, so the losing window sees the new owner of the
    // focus.
    s.focus = window;
    if (isWindow(old))
        sendMessage(old, msg::KillFocus, toWParam(window), 0);
    // Checked again because the KillFocus handler may have moved focus or destroyed the target.
    // The target's root window is activated first if it is not active yet.
    if (s.focus == window && isWindow(window)) {
        const WindowHandle root = rootWindow(window);
        if (s.active != root)
            setActiveWindow(root);
        sendMessage(window, msg::SetFocus, toWParam(old), 0);
    }
    return old;
}

WindowHandle getFocus() noexcept {
    return system().focus;
}

WindowHandle setCapture(WindowHandle window) noexcept {
    auto& s = system();
    // The new handle is not checked. The old capture window is told who takes over in lParam.
    const WindowHandle old = std::exchange(s.capture, window);
    if (isWindow(old) && old != window)
        sendMessage(old, msg::CaptureChanged, 0, static_cast<LParam>(window));
    return old;
}

void releaseCapture() noexcept {
    auto& s = system();
    // The old capture window is told, with lParam 0 meaning that no window holds the capture.
    const WindowHandle old = std::exchange(s.capture, kNoWindow);
    if (isWindow(old))
        sendMessage(old, msg::CaptureChanged, 0, 0);
}

WindowHandle getCapture() noexcept {
    return system().capture;
}

WindowHandle setActiveWindow(WindowHandle window) noexcept {
    auto& s = system();
    // Any window is replaced by its root window, so only top-level windows become active.
    window = rootWindow(window);
    const WindowHandle old = s.active;
    if (old == window)
        return old;
    // The new active window is stored before either Activate message. The old window learns the
    // new one in lParam and the new window learns the old one.
    s.active = window;
    if (isWindow(old))
        sendMessage(old, msg::Activate, kInactive, static_cast<LParam>(window));
    if (isWindow(window)) {
        // Activation also moves the window to the front of its band.
        bringToFront(window);
        sendMessage(window, msg::Activate, kActive, static_cast<LParam>(old));
    }
    return old;
}

WindowHandle getActiveWindow() noexcept {
    return system().active;
}

bool setForegroundWindow(WindowHandle window) noexcept {
    // A window of another program of the device is asked to come forward itself.
    if (!isWindow(window))
        return detail::postRemote(window, msg::BringForward, 0, 0);
    // A window that a modal dialog holds (it is disabled) comes forward with the dialog in front,
    // which is where the user's answer is awaited.
    const WindowHandle root = rootWindow(window);
    // For a disabled root, the first visible, enabled top-level window that it owns directly or
    // indirectly is taken as the window to activate. Top-level windows are tried in front-to-back
    // order.
    if (!isEnabled(root)) {
        bringToFront(root);
        for (const WindowHandle popup : topLevelWindows()) {
            if (popup != root && isEnabled(popup) && isOwnedBy(popup, root)) {
                window = popup;
                bringToFront(popup);
                break;
            }
        }
    }
    // The display backend is told to raise once the chosen window has been activated.
    setActiveWindow(window);
    system().backend().raise();
    return true;
}

// The area is clipped to the client rect, and an empty result changes nothing. The update region
// is created on first use.
void invalidateRect(WindowHandle window, const Rect* rect, bool erase) noexcept {
    WindowObject* w = windowObject(window);
    if (!w)
        return;
    const Rect client = clientRect(window);
    const Rect area = rect ? rect->intersect(client) : client;
    if (area.empty())
        return;
    if (!w->update)
        w->update = detail::makeRegion();
    const cairo_rectangle_int_t r = detail::toCairo(area);
    cairo_region_union_rectangle(w->update.get(), &r);
    // The erase request stays set until the whole window is validated, even if later invalidations
    // do not ask for it.
    w->erase = w->erase || erase;
}

void validateRect(WindowHandle window, const Rect* rect) noexcept {
    WindowObject* w = windowObject(window);
    if (!w || !w->update)
        return;
    // A null rect validates everything and clears the erase request. A partial validation keeps
    // the erase request and frees the region once it is empty.
    if (!rect) {
        w->update.reset();
        w->erase = false;
        return;
    }
    const cairo_rectangle_int_t r = detail::toCairo(*rect);
    cairo_region_subtract_rectangle(w->update.get(), &r);
    if (cairo_region_is_empty(w->update.get()))
        w->update.reset();
}

// Paints synchronously and only for a shown window: the frame first if it is marked dirty, then
// the client area if an update region exists.
void updateWindow(WindowHandle window) noexcept {
    WindowObject* w = windowObject(window);
    if (!w || !detail::isShown(*w))
        return;
    if (w->frameDirty)
        sendMessage(window, msg::NcPaint);
    if (w->update)
        sendMessage(window, msg::Paint);
}

// Instances may nest. The wait cursor shows while at least one of them exists.
WaitCursor::WaitCursor() noexcept {
    ++system().waitCursors;
}

WaitCursor::~WaitCursor() {
    --system().waitCursors;
}

bool isWaitCursorShown() noexcept {
    return system().waitCursors > 0;
}

}  // namespace zavro::ui
