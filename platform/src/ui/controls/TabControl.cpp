/*
 * Runs a tab control: a row of tabs along the top or, with the Bottom style, the bottom of the
 * client area, beside a display area left for the parent. The tab list, selection and focus live
 * in per-window state created on Create. Each message builds a TabContext from that state and the
 * current style. Its helpers recompute the row and tab rectangles from the font, image list and
 * labels every time, so nothing is cached. Selections the user makes go through userSelect, which
 * lets the parent veto them; SetCurSel sets the selection directly with no notification.
 */
#include "platform/ui/TabControl.h"

#include <algorithm>

#include "ControlSupport.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace tc = tabcontrol;

// One tab: image is an index into the control's image list, -1 for none; lParam is kept for the
// caller and never read here.
struct Tab {
    WString text;
    int image = -1;
    LParam lParam = 0;
};

// selected and focused are tab indices, -1 when nothing is selected; each change to selected here
// leaves focused equal to it.
struct TabControlState final : WindowState {
    Font font;
    ImageList images;
    std::vector<Tab> tabs;
    int selected = -1;
    int focused = -1;
};

// Built per message from the window, its state and the style read at that moment, so a style
// change shows on the next message.
struct TabContext {
    WindowHandle w;
    TabControlState& s;
    std::uint32_t style;

    [[nodiscard]] bool bottom() const { return (style & tc::style::Bottom) != 0; }
    [[nodiscard]] int count() const { return static_cast<int>(s.tabs.size()); }
    // The taller of the font height plus 8 and the image height plus 4, in scaled units. A
    // 16-pixel font and 16-pixel images give max(24, 20) = 24.
    [[nodiscard]] int rowHeight() const {
        const int images = s.images.valid() ? s.images.imageSize().cy + scaled(4) : 0;
        return std::max(s.font.metrics().height + scaled(8), images);
    }
    [[nodiscard]] Rect row() const {
        const Rect c = clientRect(w);
        return bottom() ? Rect{c.left, c.bottom - rowHeight(), c.right, c.bottom}
                        : Rect{c.left, c.top, c.right, c.top + rowHeight()};
    }
    // Tabs as wide as their contents; squeezed alike when the row is too narrow for them.
    [[nodiscard]] std::vector<Rect> tabRects() const {
        // Widths are measured on a 1 by 1 scratch bitmap so layout can run outside painting. Each
        // tab gets its label width plus 12, plus the image width and 3 when it shows an image.
        std::vector<int> widths;
        const Bitmap scratch = Bitmap::create(1, 1);
        DeviceContext dc(scratch);
        dc.selectFont(s.font);
        int total = 0;
        int widest = 0;
        for (const Tab& tab : s.tabs) {
            int width = dc.textExtent(tab.text).cx + scaled(12);
            if (s.images.valid() && tab.image >= 0)
                width += s.images.imageSize().cx + scaled(3);
            widths.push_back(width);
            widest = std::max(widest, width);
            total += width;
        }
        if (style & tc::style::FixedWidth) {
            std::fill(widths.begin(), widths.end(), widest);
            total = widest * count();
        }
        const Rect r = row();
        std::vector<Rect> rects;
        int x = r.left;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            // When the total exceeds the row, each width is scaled by row width over total, in
            // 64-bit so the product cannot overflow. Widths 100, 60 and 40 in a 150 row become 75,
            // 45 and 30.
            const int width =
                total > r.width()
                    ? static_cast<int>(static_cast<long long>(widths[i]) * r.width() / total)
                    : widths[i];
            rects.push_back({x, r.top, x + width, r.bottom});
            x += width;
        }
        return rects;
    }
    [[nodiscard]] int tabAt(Point p) const {
        const auto rects = tabRects();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(p))
                return static_cast<int>(i);
        }
        return -1;
    }
};

// Sends a bare header with the given code and returns the parent's answer, which userSelect reads
// as a veto when nonzero.
LResult notify(const TabContext& c, std::uint32_t code) {
    NotifyHeader header;
    return sendNotify(c.w, code, header);
}

// A change the user asked for: the parent may refuse it.
void userSelect(TabContext& c, int index) {
    // Out-of-range indices and reselecting the current tab do nothing and send nothing. These
    // include -1 from a miss in tabAt and Left on the first tab.
    if (index < 0 || index >= c.count() || index == c.s.selected)
        return;
    // SelChanging goes out before the change and SelChange after it.
    if (notify(c, tc::tcn::SelChanging) != 0)
        return;
    c.s.selected = c.s.focused = index;
    invalidateRect(c.w, nullptr, true);
    notify(c, tc::tcn::SelChange);
}

void paint(TabContext& c) {
    PaintScope paintScope(c.w);
    DeviceContext& dc = paintScope.dc();
    const Rect client = clientRect(c.w);
    const Rect row = c.row();
    dc.fillSolidRect(client, sysColor(color::Window));
    dc.fillSolidRect(row, sysColor(color::ButtonFace));
    const Color frame = sysColor(color::ButtonShadow);
    // The line between the tabs and the display area, broken by the selected tab.
    const int edge = c.bottom() ? row.top : row.bottom - 1;
    dc.fillSolidRect({row.left, edge, row.right, edge + 1}, frame);
    dc.selectFont(c.s.font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const auto rects = c.tabRects();
    const bool focused = getFocus() == c.w;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const bool selected = static_cast<int>(i) == c.s.selected;
        Rect tab = rects[i];
        // Unselected tabs are shortened by 2 on the outer side and 1 on the side toward the
        // display area. The selected tab, full height and filled with the window colour, covers
        // the dividing line.
        if (!selected)
            tab = c.bottom() ? Rect{tab.left, tab.top + 1, tab.right, tab.bottom - scaled(2)}
                             : Rect{tab.left, tab.top + scaled(2), tab.right, tab.bottom - 1};
        dc.fillSolidRect(tab, sysColor(selected ? color::Window : color::ButtonFace));
        // Both sides are always framed, and so is the outer edge; the edge toward the display area
        // is left open.
        dc.fillSolidRect({tab.left, tab.top, tab.left + 1, tab.bottom}, frame);
        dc.fillSolidRect({tab.right - 1, tab.top, tab.right, tab.bottom}, frame);
        if (c.bottom())
            dc.fillSolidRect({tab.left, tab.bottom - 1, tab.right, tab.bottom}, frame);
        else
            dc.fillSolidRect({tab.left, tab.top, tab.right, tab.top + 1}, frame);
        // The label area sits 6 in from each side. An image takes its left end, centred
        // vertically, and the text is centred in what remains, cut with an ellipsis.
        Rect content = tab.inflate(-scaled(6), 0);
        const Tab& item = c.s.tabs[i];
        if (c.s.images.valid() && item.image >= 0) {
            const Size size = c.s.images.imageSize();
            c.s.images.draw(dc, item.image,
                            {content.left, content.top + (content.height() - size.cy) / 2});
            content.left += size.cx + scaled(3);
        }
        dc.setTextColor(sysColor(isEnabled(c.w) ? color::WindowText : color::GrayText));
        dc.drawText(item.text, content,
                    dt::SingleLine | dt::VCenter | dt::Center | dt::NoPrefix | dt::EndEllipsis);
        // The focus rectangle shows only while the control has keyboard focus, and only on the
        // focused tab.
        if (focused && static_cast<int>(i) == c.s.focused)
            dc.drawFocusRect(tab.inflate(-scaled(2), -scaled(2)));
    }
}

// Copies only the fields named in the mask; a null text pointer with the Text bit clears the
// label.
void apply(Tab& tab, const tc::Item& item) {
    if (item.mask & tc::tcif::Text)
        tab.text = item.text ? WString(item.text) : WString();
    if (item.mask & tc::tcif::Image)
        tab.image = item.image;
    if (item.mask & tc::tcif::Param)
        tab.lParam = item.lParam;
}

LResult tabControlProc(WindowHandle w, std::uint32_t message, WParam wParam,
                       LParam lParam) noexcept {
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<TabControlState>());
        return 0;
    }
    auto* state = stateOf<TabControlState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    TabContext c{w, *state, static_cast<std::uint32_t>(getWindowLong(w, wl::Style))};
    auto& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result))
        return result;
    // wParam is read as a tab index for every message; valid matters only to messages that take
    // one.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool valid = index >= 0 && index < c.count();
    switch (message) {
        case msg::Paint:
            paint(c);
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::GetDialogCode:
            // Asking for arrow keys lets Left and Right reach KeyDown.
            return dlgc::WantArrows;
        case msg::SetFocus:
        case msg::KillFocus:
            invalidateRect(w, nullptr, false);
            return 0;
        case msg::LButtonDown: {
            // A click takes focus unless FocusNever is set, then selects the tab under the pen
            // through userSelect; a click off every tab selects nothing.
            if (!(c.style & tc::style::FocusNever))
                setFocus(w);
            userSelect(c, c.tabAt(pointFromLParam(lParam)));
            return 0;
        }
        case msg::KeyDown: {
            tc::KeyDownNotify notice;
            notice.key = static_cast<std::uint16_t>(wParam);
            // The parent hears every key first. Left and Right then step the selection and stop at
            // either end.
            sendNotify(w, tc::tcn::KeyDown, notice.header);
            if (wParam == vk::Left)
                userSelect(c, s.selected - 1);
            else if (wParam == vk::Right)
                userSelect(c, s.selected + 1);
            return 0;
        }
        case tc::msg::GetItemCount:
            return c.count();
        case tc::msg::InsertItem: {
            const auto* item = fromLParam<const tc::Item>(lParam);
            if (!item || index < 0)
                return -1;
            // Indices past the end append. Inserting at 0 in front of tabs A, B with B selected
            // moves the selection to 2, still B. The first tab added to an empty control becomes
            // selected. Returns the index used.
            const int at = std::min(index, c.count());
            Tab tab;
            apply(tab, *item);
            s.tabs.insert(s.tabs.begin() + at, std::move(tab));
            if (s.selected >= at)
                ++s.selected;
            if (s.selected < 0)
                s.selected = 0;
            if (s.focused >= at || s.focused < 0)
                s.focused = s.selected;
            invalidateRect(w, nullptr, true);
            return at;
        }
        case tc::msg::SetItem:
        case tc::msg::GetItem: {
            auto* item = fromLParam<tc::Item>(lParam);
            if (!item || !valid)
                return 0;
            Tab& tab = s.tabs[static_cast<std::size_t>(index)];
            if (message == tc::msg::SetItem) {
                apply(tab, *item);
                invalidateRect(w, nullptr, true);
                return 1;
            }
            // GetItem fills only the masked fields. The label is copied with room for textMax
            // characters, a negative textMax counting as 0.
            if (item->mask & tc::tcif::Text)
                copyTextTo(tab.text, item->text,
                           static_cast<std::size_t>(std::max(0, item->textMax)));
            if (item->mask & tc::tcif::Image)
                item->image = tab.image;
            if (item->mask & tc::tcif::Param)
                item->lParam = tab.lParam;
            return 1;
        }
        case tc::msg::DeleteItem:
            if (!valid)
                return 0;
            // Deleting the selected tab leaves nothing selected; deleting one before it shifts the
            // index down so it stays on the same tab.
            s.tabs.erase(s.tabs.begin() + index);
            if (s.selected == index)
                s.selected = -1;
            else if (s.selected > index)
                --s.selected;
            s.focused = s.selected;
            invalidateRect(w, nullptr, true);
            return 1;
        case tc::msg::DeleteAllItems:
            s.tabs.clear();
            s.selected = s.focused = -1;
            invalidateRect(w, nullptr, true);
            return 1;
        case tc::msg::GetCurSel:
            return s.selected;
        case tc::msg::SetCurSel: {
            if (!valid)
                return -1;
            const int previous = s.selected;
            // Returns the previous index, or -1 for an index out of range.
            s.selected = s.focused = index;
            invalidateRect(w, nullptr, true);
            return previous;
        }
        case tc::msg::GetCurFocus:
            return s.focused;
        case tc::msg::SetCurFocus:
            // Moving the focus also moves the selection, through userSelect, so the parent may
            // refuse it.
            if (valid)
                userSelect(c, index);
            return 0;
        case tc::msg::GetItemRect: {
            auto* rect = fromLParam<Rect>(lParam);
            if (!rect || !valid)
                return 0;
            *rect = c.tabRects()[static_cast<std::size_t>(index)];
            return 1;
        }
        case tc::msg::HitTest: {
            auto* info = fromLParam<tc::HitTestInfo>(lParam);
            if (!info)
                return -1;
            const int at = c.tabAt(info->point);
            info->flags = at < 0 ? tc::tcht::Nowhere : tc::tcht::OnItemLabel;
            return at;
        }
        case tc::msg::AdjustRect: {
            auto* rect = fromLParam<Rect>(lParam);
            if (!rect)
                return 0;
            const int height = c.rowHeight();
            // Nonzero wParam grows the rectangle by the row height and zero shrinks it. With top
            // tabs 24 tall, a top of 0 becomes 24 for zero and -24 for nonzero.
            const int side = wParam ? -1 : 1;
            if (c.bottom())
                rect->bottom -= side * height;
            else
                rect->top += side * height;
            return 0;
        }
        case tc::msg::GetImageList:
            return static_cast<LResult>(s.images.handle());
        case tc::msg::SetImageList: {
            const LResult old = static_cast<LResult>(s.images.handle());
            // Zero lParam removes the image list; the old handle is returned either way.
            s.images =
                lParam ? ImageList::fromHandle(static_cast<ImageListHandle>(lParam)) : ImageList();
            invalidateRect(w, nullptr, true);
            return old;
        }
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc tabControlWindowProc() {
    return tabControlProc;
}

}  // namespace zavro::ui::detail
