/*
 * Shows pop-up menus and runs a modal loop that follows the pen and the keys until an item is
 * chosen or the menu is dismissed. trackPopupMenu opens the first level with openLevel, takes
 * capture on it and dispatches messages until g_tracking.done is set. Each level is a top-most,
 * non-activating window whose PopupState holds its menu, hot row and laid-out rows. popupProc
 * sends pen input through hitTest to setHot, openSubMenu and choose, and sends keys through
 * handleKey. All of these share the single g_tracking record, so only one menu can be tracked at a
 * time.
 */
#include <algorithm>

#include "Controls.h"
#include "MenuData.h"
#include "Metrics.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

// Pop-up menus: one top-most window per open level, tracked by a modal loop that owns the pen
// (capture on the first level) and the keys.
namespace zavro::ui {

namespace detail {

inline constexpr WStringView kPopupMenuClass = u"PopupMenu";

namespace {

// State of the one menu being tracked. trackPopupMenu resets it before and after each loop, and
// `done` is the condition that the message loop waits on.
struct Tracking {
    bool active = false;
    bool done = false;
    // Command id of the chosen item. Zero means nothing was chosen, and trackPopupMenu then
    // returns 0 and posts no Command.
    std::uint32_t chosen = 0;
    WindowHandle owner = kNoWindow;
    std::vector<WindowHandle> levels;  // the open pop-ups, first level first
    bool armed = false;                // the pen went down (or moved) inside the menu
    Point pen{-1, -1};                 // where the pen was last seen, on the screen
};

Tracking g_tracking;

// Data of one level: `hot` is the highlighted row, or -1 when no row is highlighted. `rows` holds
// one client rectangle per menu item, in item order, and is filled by layout.
struct PopupState final : WindowState {
    MenuHandle menu = kNoMenu;
    int hot = -1;
    std::vector<Rect> rows;
};

// Height of a normal row: the system font's height plus 8 pixels at 96 dpi, scaled to the screen.
int rowHeight() {
    return Font::system().metrics().height + scaled(8);
}

bool isSeparator(const MenuItem& item) {
    return (item.flags & mf::Separator) != 0;
}

bool isEnabledItem(const MenuItem& item) {
    return !(item.flags & (mf::Grayed | mf::Disabled)) && !isSeparator(item);
}

// Lays out the rows and returns the pop-up's size.
Size layout(PopupState& state) {
    const MenuData* data = menuData(state.menu);
    state.rows.clear();
    if (!data)
        return {};
    // Text is measured on a one-pixel scratch bitmap because openLevel lays out the menu before
    // its window is created.
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(Font::system());
    // Width starts at a minimum of 80 scaled pixels and grows to fit the widest row. y starts at 1
    // to leave room for the one-pixel frame.
    int width = scaled(80);
    int y = 1;
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        int height = isSeparator(item) ? scaled(7) : rowHeight();
        int textWidth = 0;
        if (item.flags & mf::OwnerDraw) {
            // Owner-drawn items take their size from the owner. The record is preset with the
            // default height, and the owner's MeasureItem handler may overwrite both height and
            // width.
            MeasureItemRecord record{odt::Menu, 0, item.id, 0, static_cast<std::uint32_t>(height),
                                     item.data};
            sendMessage(g_tracking.owner, msg::MeasureItem, 0, toLParam(&record));
            height = static_cast<int>(record.itemHeight);
            textWidth = static_cast<int>(record.itemWidth);
        } else if (!isSeparator(item)) {
            Rect r{0, 0, 0, 0};
            dc.drawText(item.text, r, dt::SingleLine | dt::CalcRect | dt::ExpandTabs);
            textWidth = r.width() + scaled(16);
        }
        // Example at 96 dpi: a label 50 pixels wide gives 66 with its margin, then 102 with the
        // 36-pixel allowance. That beats the 80 minimum.
        width = std::max(width, textWidth + scaled(36));
        // The right edge stays 0 until the widest row is known. The loop below then gives every
        // row the same right edge.
        state.rows.push_back({1, y, 0, y + height});
        y += height;
    }
    for (Rect& row : state.rows)
        row.right = width + 1;
    // Adds one pixel of frame on each side. A width of 102 gives a 104-pixel window, and rows that
    // start at y=1 end at y, so the height is y+1.
    return {width + 2, y + 1};
}

// Separators are drawn as a one-pixel line. Owner-drawn rows go to the owner as a DrawItem
// message. All other rows get a check or radio mark, the label, any text after a tab
// right-aligned, and a sub-menu arrow.
void paint(WindowHandle w, PopupState& state) {
    PaintScope paintScope(w);
    DeviceContext& dc = paintScope.dc();
    dc.selectFont(Font::system());
    const Rect client = clientRect(w);
    dc.fillSolidRect(client, sysColor(color::Menu));
    dc.frameRect(client, Brush::system(color::WindowFrame));
    const MenuData* data = menuData(state.menu);
    if (!data)
        return;
    dc.setBackgroundMode(BackgroundMode::Transparent);
    // Stops at the shorter of items and rows, so only items that layout has given a row are
    // painted.
    for (std::size_t i = 0; i < data->items.size() && i < state.rows.size(); ++i) {
        const MenuItem& item = data->items[i];
        const Rect row = state.rows[i];
        // A separator is never drawn as hot, even when `hot` lands on one.
        const bool hot = static_cast<int>(i) == state.hot && !isSeparator(item);
        if (isSeparator(item)) {
            const int mid = row.top + row.height() / 2;
            dc.fillSolidRect({row.left + scaled(4), mid, row.right - scaled(4), mid + 1},
                             sysColor(color::ButtonShadow));
            continue;
        }
        if (item.flags & mf::OwnerDraw) {
            DrawItemRecord record{odt::Menu,
                                  0,
                                  item.id,
                                  oda::DrawEntire,
                                  (hot ? ods::Selected : 0u) |
                                      ((item.flags & mf::Checked) ? ods::Checked : 0u) |
                                      ((item.flags & mf::Grayed) ? ods::Grayed : 0u),
                                  w,
                                  &dc,
                                  row,
                                  item.data};
            sendMessage(g_tracking.owner, msg::DrawItem, 0, toLParam(&record));
            continue;
        }
        if (hot)
            dc.fillSolidRect(row, sysColor(color::Highlight));
        // Grayed or disabled items keep gray text even while they are hot.
        const Color ink = sysColor(!isEnabledItem(item) ? color::GrayText
                                   : hot                ? color::HighlightText
                                                        : color::MenuText);
        dc.setTextColor(ink);
        const int gutter = scaled(20);
        if (item.flags & mf::Checked) {
            const int cx = row.left + gutter / 2;
            const int cy = row.top + row.height() / 2;
            const int s = scaled(3);
            dc.selectBrush(Brush::solid(ink));
            if (item.flags & mf::RadioCheck) {
                dc.selectPen(Pen::null());
                dc.ellipse({cx - s, cy - s, cx + s + 1, cy + s + 1});
            } else {
                dc.selectPen(Pen::solid(ink, std::max(2, scaled(1) + 1)));
                dc.moveTo({cx - s - 1, cy});
                dc.lineTo({cx - 1, cy + s});
                dc.lineTo({cx + s + 2, cy - s - 1});
            }
        }
        // Text after the first tab is drawn right-aligned in the same rectangle, so "Open\tCtrl+O"
        // shows "Ctrl+O" at the right.
        const auto tab = item.text.find(u'\t');
        Rect text{row.left + gutter, row.top, row.right - scaled(16), row.bottom};
        dc.drawText(WStringView(item.text).substr(0, tab), text, dt::SingleLine | dt::VCenter);
        if (tab != WString::npos)
            dc.drawText(WStringView(item.text).substr(tab + 1), text,
                        dt::SingleLine | dt::VCenter | dt::Right);
        if (item.flags & mf::Popup) {
            const int cx = row.right - scaled(9);
            const int cy = row.top + row.height() / 2;
            const int s = scaled(3);
            dc.selectPen(Pen::null());
            dc.selectBrush(Brush::solid(ink));
            const Point arrow[] = {
                {cx - s / 2, cy - s}, {cx - s / 2, cy + s}, {cx + s / 2 + 1, cy}};
            dc.polygon(arrow);
        }
    }
}

// Opens one level at `at`, aligned by the tpm flags, and appends it to g_tracking.levels. The
// owner first gets InitMenuPopup, with the level index as lParam, before layout measures the menu.
// `avoid` is the parent level's screen rectangle and is empty for the first level.
WindowHandle openLevel(MenuHandle menu, Point at, std::uint32_t flags, const Rect& avoid) {
    sendMessage(g_tracking.owner, msg::InitMenuPopup, static_cast<WParam>(menu),
                static_cast<LParam>(g_tracking.levels.size()));
    auto state = std::make_unique<PopupState>();
    state->menu = menu;
    const Size size = layout(*state);
    const Size screen = screenSize();
    int x = at.x;
    int y = at.y;
    if (flags & tpm::RightAlign)
        x -= size.cx;
    else if (flags & tpm::CenterAlign)
        x -= size.cx / 2;
    if (flags & tpm::BottomAlign)
        y -= size.cy;
    else if (flags & tpm::VCenterAlign)
        y -= size.cy / 2;
    // A sub-menu that does not fit on the right opens on the left of its parent row.
    if (x + size.cx > screen.cx)
        x = avoid.empty() ? screen.cx - size.cx : avoid.left - size.cx;
    x = std::max(0, x);
    // Keeps y between 0 and the lowest top that still fits. When the menu is taller than the
    // screen, y is 0.
    y = std::clamp(y, 0, std::max(0, screen.cy - size.cy));
    // The window is top-most and is not activated when shown. Its owner is the tracking owner.
    const WindowHandle w = createWindow({kPopupMenuClass, u"", style::Popup | style::Visible,
                                         exstyle::Topmost | exstyle::NoActivate,
                                         Rect::fromSize(x, y, size.cx, size.cy), g_tracking.owner});
    // On failure the state is dropped and the level is not recorded.
    if (w == kNoWindow)
        return kNoWindow;
    setWindowState(w, std::move(state));
    g_tracking.levels.push_back(w);
    return w;
}

// Destroys levels from the deepest up until `keep` remain, so closeLevelsAfter(0) closes them all.
void closeLevelsAfter(std::size_t keep) {
    while (g_tracking.levels.size() > keep) {
        destroyWindow(g_tracking.levels.back());
        g_tracking.levels.pop_back();
    }
}

// The level and row under a screen point, deepest level first.
std::pair<int, int> hitTest(Point screenPoint) {
    // Searches the deepest level first, because a sub-menu may overlap its parent. A point on a
    // level's frame gives that level with row -1. A point outside every level gives {-1, -1}.
    for (std::size_t level = g_tracking.levels.size(); level-- > 0;) {
        const WindowHandle w = g_tracking.levels[level];
        if (!windowRect(w).contains(screenPoint))
            continue;
        const auto* state = stateOf<PopupState>(w);
        const Point p = screenToClient(w, screenPoint);
        for (std::size_t row = 0; row < state->rows.size(); ++row) {
            if (state->rows[row].contains(p))
                return {static_cast<int>(level), static_cast<int>(row)};
        }
        return {static_cast<int>(level), -1};
    }
    return {-1, -1};
}

void setHot(std::size_t level, int row) {
    auto* state = stateOf<PopupState>(g_tracking.levels[level]);
    if (state->hot != row) {
        state->hot = row;
        invalidateRect(g_tracking.levels[level], nullptr, false);
    }
}

// Returns null for -1 or for any row past the menu's items, so a hit-test row can be passed as it
// is.
const MenuItem* itemAt(std::size_t level, int row) {
    const auto* state = stateOf<PopupState>(g_tracking.levels[level]);
    const MenuData* data = menuData(state->menu);
    if (!data || row < 0 || static_cast<std::size_t>(row) >= data->items.size())
        return nullptr;
    return &data->items[static_cast<std::size_t>(row)];
}

// First closes every level deeper than `level`, so at most one sub-menu is open below each level.
// Then it opens the item's pop-up with the row's top-right corner as the anchor and the parent
// window as the rectangle to avoid.
void openSubMenu(std::size_t level, int row) {
    const MenuItem* item = itemAt(level, row);
    closeLevelsAfter(level + 1);
    if (!item || !(item->flags & mf::Popup) || !isEnabledItem(*item))
        return;
    const WindowHandle w = g_tracking.levels[level];
    const Rect rowRect = stateOf<PopupState>(w)->rows[static_cast<std::size_t>(row)];
    const Point topRight = clientToScreen(w, {rowRect.right, rowRect.top});
    openLevel(item->popup, topRight, tpm::LeftAlign, windowRect(w));
}

// A pop-up item opens its sub-menu instead of ending the loop. Any other enabled item ends
// tracking with its id.
void choose(std::size_t level, int row) {
    const MenuItem* item = itemAt(level, row);
    if (!item || !isEnabledItem(*item))
        return;
    if (item->flags & mf::Popup) {
        openSubMenu(level, row);
        return;
    }
    g_tracking.chosen = item->id;
    g_tracking.done = true;
}

// Moves the deepest level's hot row one step, wrapping and skipping separators. With 5 items and
// none hot, Down gives (-1+1+5)%5=0 and Up gives (0-1+5)%5=4. The loop runs at most `count` times.
void step(int direction) {
    const std::size_t level = g_tracking.levels.size() - 1;
    const auto* state = stateOf<PopupState>(g_tracking.levels[level]);
    const MenuData* data = menuData(state->menu);
    const int count = data ? static_cast<int>(data->items.size()) : 0;
    int row = state->hot;
    for (int i = 0; i < count; ++i) {
        row = ((row < 0 ? (direction > 0 ? -1 : 0) : row) + direction + count) % count;
        if (!isSeparator(data->items[static_cast<std::size_t>(row)]))
            break;
    }
    setHot(level, row);
}

// Keys act on the deepest level. Left and Escape close that level, or end tracking with nothing
// chosen when only the first level is open.
void handleKey(WParam key) {
    const std::size_t level = g_tracking.levels.size() - 1;
    const int hot = stateOf<PopupState>(g_tracking.levels[level])->hot;
    switch (key) {
        case vk::Up:
            step(-1);
            break;
        case vk::Down:
            step(1);
            break;
        case vk::Right:
            if (const MenuItem* item = itemAt(level, hot); item && (item->flags & mf::Popup)) {
                openSubMenu(level, hot);
                setHot(level + 1, 0);
            }
            break;
        case vk::Left:
        case vk::Escape:
            if (level == 0)
                g_tracking.done = true;
            else
                closeLevelsAfter(level);
            break;
        case vk::Return:
            choose(level, hot);
            break;
        default:
            break;
    }
}

// Window procedure of every level. Capture is on the first level, so pen points are converted to
// screen points before hitTest finds the level under the pen.
LResult popupProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    auto* state = stateOf<PopupState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    switch (message) {
        case msg::Paint:
            paint(w, *state);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::LButtonDown:
        case msg::MouseMove:
        case msg::LButtonUp: {
            const Point screenPoint = clientToScreen(w, pointFromLParam(lParam));
            // A pen reported again where it rests (a window appeared under it) has not moved.
            if (message == msg::MouseMove && screenPoint == g_tracking.pen)
                return 0;
            g_tracking.pen = screenPoint;
            const auto [level, row] = hitTest(screenPoint);
            // A press outside every level dismisses the menu. A press inside arms the menu, so the
            // following lift may choose.
            if (message == msg::LButtonDown) {
                if (level < 0) {
                    g_tracking.done = true;
                    return 0;
                }
                g_tracking.armed = true;
            }
            if (level < 0)
                return 0;
            const auto index = static_cast<std::size_t>(level);
            // Moves with the pen up only update `pen`. Highlighting follows the pen only while it
            // is down.
            if (message == msg::MouseMove && !(wParam & mk::LButton))
                return 0;
            // Dragging onto a different row arms the menu. A tap-and-hold that opened the menu can
            // then choose by sliding to an item and lifting.
            if (message == msg::MouseMove &&
                stateOf<PopupState>(g_tracking.levels[index])->hot != row)
                g_tracking.armed = true;
            setHot(index, row);
            if (message == msg::LButtonUp) {
                // The pen that opened the menu (tap-and-hold) lifts without choosing.
                if (g_tracking.armed)
                    choose(index, row);
            } else if (const MenuItem* item = itemAt(index, row);
                       item && (item->flags & mf::Popup)) {
                openSubMenu(index, row);
                // A sub-menu that opens under the pen is not chosen from by the pen lifting.
                if (message == msg::LButtonDown)
                    g_tracking.armed = false;
            } else {
                // On a plain item, any deeper sub-menu is closed.
                closeLevelsAfter(index + 1);
            }
            return 0;
        }
        case msg::KeyDown:
            handleKey(wParam);
            return 0;
        // Tracking ends when another window takes capture from the first level.
        case msg::CaptureChanged:
            if (g_tracking.active && !g_tracking.levels.empty() && w == g_tracking.levels.front() &&
                windowFromParam(static_cast<WParam>(lParam)) != w)
                g_tracking.done = true;
            return 0;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc popupMenuWindowProc() {
    return popupProc;
}

// While tracking, keys go to the deepest open level, which is the level handleKey acts on. When no
// menu is tracked, this returns kNoWindow.
WindowHandle menuKeyTarget() noexcept {
    return g_tracking.active && !g_tracking.levels.empty() ? g_tracking.levels.back() : kNoWindow;
}

}  // namespace detail

// With ReturnCmd, returns the chosen id. Otherwise returns 1 or 0 and posts Command to the owner
// unless NoNotify is set. Returns 0 without showing anything when a menu is already tracked or
// `menu` is not a menu.
int trackPopupMenu(MenuHandle menu, std::uint32_t flags, Point screenPoint,
                   WindowHandle owner) noexcept {
    using detail::g_tracking;
    if (g_tracking.active || !isMenu(menu))
        return 0;
    g_tracking = {};
    g_tracking.active = true;
    // The owner is set before openLevel, which sends it InitMenuPopup and MeasureItem messages.
    g_tracking.owner = owner;
    const WindowHandle first = detail::openLevel(menu, screenPoint, flags, {});
    if (first == kNoWindow) {
        g_tracking.active = false;
        return 0;
    }
    setCapture(first);
    Message message;
    // Dispatches until `done` is set or Quit arrives. A Quit is posted again so the caller's own
    // loop also ends.
    while (getMessageUntil(message, [] { return g_tracking.done; }))
        dispatchMessage(message);
    if (message.message == msg::Quit)
        postQuitMessage(static_cast<int>(message.wParam));
    // Capture is released only if the first level still holds it.
    if (getCapture() == first)
        releaseCapture();
    detail::closeLevelsAfter(0);
    // The id is read before the record is cleared.
    const std::uint32_t chosen = g_tracking.chosen;
    g_tracking = {};
    if (flags & tpm::ReturnCmd)
        return static_cast<int>(chosen);
    if (chosen && !(flags & tpm::NoNotify))
        postMessage(owner, msg::Command, makeWParam(chosen, 0), 0);
    return chosen ? 1 : 0;
}

// Has no effect unless a menu is being tracked. The loop ends at its next check of `done`, and
// `chosen` keeps whatever was already set.
void endMenu() noexcept {
    if (detail::g_tracking.active)
        detail::g_tracking.done = true;
}

}  // namespace zavro::ui
