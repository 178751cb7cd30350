/*
 * Dirt is kept in screen coordinates: invalidateScreen adds a screen rectangle to each visible
 * window it touches, as a client update region in client coordinates or as a dirty frame,
 * recursing into children, and to a desktop region. nextWindowToPaint finds the first dirty window
 * owned by the calling thread, going through top-levels and then depth-first into children.
 * visibleRegion gives the part of the screen a window may draw on. paintDesktop fills whatever the
 * desktop region keeps outside all visible top-levels with the background colour.
 */
#include <algorithm>

#include "Metrics.h"
#include "WindowSystem.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

// Where windows lie on the screen, what of them shows, and which of them need painting. There is
// one screen surface and no backing store per window: each window paints only the part of the
// screen where it shows, so windows may paint in any order.
namespace zavro::ui::detail {

namespace {

// Null until the first invalidation; paintDesktop moves it out and leaves it null again.
Region g_desktopDirty;

bool hasCaption(const WindowObject& w) {
    // Compared with Caption itself, so every bit of that mask must be set.
    return (w.style & style::Caption) == style::Caption;
}

int borderWidth(const WindowObject& w) {
    // Any of these styles gives a one-pixel border.
    return (w.style & (style::Border | style::DialogFrame)) || (w.exStyle & exstyle::ClientEdge)
               ? 1
               : 0;
}

void subtract(cairo_region_t* region, const Rect& rect) {
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_subtract_rectangle(region, &r);
}

void intersect(cairo_region_t* region, const Rect& rect) {
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_intersect_rectangle(region, &r);
}

// Cuts out the visible siblings above `handle` in `siblings` (topmost first).
void cutSiblingsAbove(cairo_region_t* region, const std::vector<WindowHandle>& siblings,
                      WindowHandle handle) {
    // Stops at handle, so only siblings above it cut the region; transparent ones do not.
    for (const WindowHandle sibling : siblings) {
        if (sibling == handle)
            break;
        const WindowObject* s = windowObject(sibling);
        if (s && (s->style & style::Visible) && !(s->exStyle & exstyle::Transparent))
            subtract(region, screenRectOf(*s));
    }
}

void invalidateTree(WindowObject& w, const Rect& screenRect) {
    if (!(w.style & style::Visible))
        return;
    const Rect whole = screenRectOf(w);
    const Rect hit = whole.intersect(screenRect);
    if (hit.empty())
        return;
    const Point origin = clientOriginOnScreen(w);
    const Rect client = clientAreaOf(w).offset(whole.left, whole.top);
    // Any part of the hit outside the client area touches the frame, which is marked for
    // repainting.
    if (!(client.left <= hit.left && client.top <= hit.top && hit.right <= client.right &&
          hit.bottom <= client.bottom))
        w.frameDirty = true;
    // Moved into client coordinates: with an origin of (101, 71), the screen rectangle (110,
    // 80)-(120, 90) becomes (9, 9)-(19, 19).
    const Rect clientHit = hit.intersect(client).offset(-origin.x, -origin.y);
    if (!clientHit.empty()) {
        if (!w.update)
            w.update = makeRegion();
        const cairo_rectangle_int_t r = toCairo(clientHit);
        cairo_region_union_rectangle(w.update.get(), &r);
        w.erase = true;
    }
    // Children get the same screen rectangle and keep only the part that falls inside their own
    // rect.
    for (const WindowHandle child : w.children) {
        if (WindowObject* c = windowObject(child))
            invalidateTree(*c, screenRect);
    }
}

WindowObject* findDirty(WindowObject& w) {
    if (!(w.style & style::Visible))
        return nullptr;
    // Only the calling thread's windows count. A parent is found before its children, and a dirty
    // window owned by another thread is passed over while its children are still searched.
    if (w.thread == std::this_thread::get_id() && (w.update || w.frameDirty))
        return &w;
    for (const WindowHandle child : w.children) {
        if (WindowObject* c = windowObject(child)) {
            if (WindowObject* dirty = findDirty(*c))
                return dirty;
        }
    }
    return nullptr;
}

}  // namespace

bool isShown(const WindowObject& window) noexcept {
    const WindowObject* w = &window;
    while (w) {
        // Hidden or being destroyed anywhere up the chain means not shown; a child whose parent is
        // missing is not shown either.
        if (!(w->style & style::Visible) || w->destroying)
            return false;
        if (!(w->style & style::Child))
            return true;
        w = windowObject(w->parent);
    }
    return false;
}

Rect screenRectOf(const WindowObject& w) noexcept {
    // A top-level's rect is already in screen coordinates; a child's is relative to its parent's
    // client origin.
    if (!(w.style & style::Child))
        return w.rect;
    const WindowObject* parent = windowObject(w.parent);
    if (!parent)
        return w.rect;
    const Point origin = clientOriginOnScreen(*parent);
    return w.rect.offset(origin.x, origin.y);
}

Rect clientAreaOf(const WindowObject& w) noexcept {
    const int border = borderWidth(w);
    const int top = border + (hasCaption(w) ? captionHeight() : 0);
    // In window coordinates, clamped so that a tiny window gets an empty client area rather than
    // an inverted one: a 30-pixel-high window with a border of 1 and a caption of 20 gets top 21
    // and bottom 29.
    Rect client{border, top, w.rect.width() - border, w.rect.height() - border};
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return client;
}

Point clientOriginOnScreen(const WindowObject& w) noexcept {
    const Rect whole = screenRectOf(w);
    const Rect client = clientAreaOf(w);
    return {whole.left + client.left, whole.top + client.top};
}

Region visibleRegion(const WindowObject& window, bool frame) {
    const Rect whole = screenRectOf(window);
    const Rect client = clientAreaOf(window).offset(whole.left, whole.top);
    Region region = makeRegion(frame ? whole : client);
    auto& s = system();
    intersect(region.get(), {0, 0, s.screenSize().cx, s.screenSize().cy});
    // Visible, non-transparent children draw over their own areas, so those are removed.
    for (const WindowHandle child : window.children) {
        const WindowObject* c = windowObject(child);
        if (c && (c->style & style::Visible) && !(c->exStyle & exstyle::Transparent))
            subtract(region.get(), screenRectOf(*c));
    }
    const WindowObject* w = &window;
    // Going up the chain, each ancestor's client area clips the region, and each ancestor's
    // siblings above it are cut out.
    while (w->style & style::Child) {
        const WindowObject* parent = windowObject(w->parent);
        if (!parent)
            break;
        const Rect parentWhole = screenRectOf(*parent);
        intersect(region.get(), clientAreaOf(*parent).offset(parentWhole.left, parentWhole.top));
        cutSiblingsAbove(region.get(), parent->children, w->handle);
        w = parent;
    }
    // Last, the top-levels above the window's top-level ancestor.
    cutSiblingsAbove(region.get(), s.topLevels(), w->handle);
    return region;
}

void invalidateScreen(const Rect& screenRect) {
    auto& s = system();
    for (const WindowHandle top : s.topLevels()) {
        if (WindowObject* w = windowObject(top))
            invalidateTree(*w, screenRect);
    }
    // The whole rectangle is kept; the parts that top-levels cover are removed only when painting.
    if (!g_desktopDirty)
        g_desktopDirty = makeRegion();
    const cairo_rectangle_int_t r = toCairo(screenRect);
    cairo_region_union_rectangle(g_desktopDirty.get(), &r);
}

WindowObject* nextWindowToPaint() {
    for (const WindowHandle top : system().topLevels()) {
        if (WindowObject* w = windowObject(top)) {
            if (WindowObject* dirty = findDirty(*w))
                return dirty;
        }
    }
    return nullptr;
}

void paintDesktop() {
    if (!g_desktopDirty)
        return;
    // Moving leaves g_desktopDirty null even on the early return below, so the next invalidation
    // starts a fresh region.
    Region region = std::move(g_desktopDirty);
    auto& s = system();
    for (const WindowHandle top : s.topLevels()) {
        const WindowObject* w = windowObject(top);
        if (w && (w->style & style::Visible))
            subtract(region.get(), screenRectOf(*w));
    }
    // Nothing to draw when top-levels cover all of it.
    if (cairo_region_is_empty(region.get()))
        return;
    cairo_t* cr = cairo_create(s.screenSurface());
    const Color c = sysColor(color::Background);
    cairo_set_source_rgb(cr, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0);
    for (int i = 0; i < cairo_region_num_rectangles(region.get()); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region.get(), i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        // Each filled rectangle is reported through markScreenDirty; one fill covers all of them.
        s.markScreenDirty(toRect(r));
    }
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace zavro::ui::detail
