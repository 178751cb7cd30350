/*
 * Implements a header control: a strip of column buttons that a parent window sizes, reorders and
 * clicks through messages and notifications. Columns are stored by index, and a separate order
 * vector gives their left-to-right display order, so geometry is always found by walking the order
 * and summing widths. Pen input is a small state machine: a press on a divider starts width
 * tracking, a press on a button starts a press that may turn into a drag, and pen-up ends it with
 * notifications. Each change goes through notifications sent synchronously to the parent, which
 * can veto it by returning nonzero. The item messages read and write column fields through a mask.
 */
#include "platform/ui/Header.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace {

namespace hs = header::style;
using header::HeaderItem;

// Per-column data; a new column defaults to left-justified text with zero width.
struct Column {
    WString text;
    int width = 0;
    int format = header::hdf::Left | header::hdf::String;
    LParam lParam = 0;
    int image = 0;
};

// Press is a button held down, Track resizes a column from its divider, and Drag moves a press
// sideways to reorder columns.
enum class Gesture { None, Press, Track, Drag };

// order must stay a permutation of the column indexes; insert, delete and SetOrderArray all keep
// it so. item, down and penX are set by penDown and only read while a gesture runs.
struct HeaderState final : WindowState {
    Font font;
    std::vector<Column> columns;
    std::vector<int> order;  // column indexes from left to right
    ImageListHandle images = kNoImageList;
    Gesture gesture = Gesture::None;
    int item = -1;        // the pressed, tracked or dragged column
    Point down;           // where the pen went down
    int penX = 0;         // where the pen is while dragging
    bool inside = false;  // the pen is over the pressed button
};

// Half-width in pixels of the zone around a divider that counts as being on it.
int dividerSlop() {
    return scaled(3);
}

int count(const HeaderState& s) {
    return static_cast<int>(s.columns.size());
}

// The button of a column, in client coordinates.
Rect itemRect(WindowHandle w, const HeaderState& s, int index) {
    const int height = clientRect(w).height();
    int x = 0;
    for (const int i : s.order) {
        const int width = s.columns[static_cast<std::size_t>(i)].width;
        if (i == index)
            return {x, 0, x + width, height};
        x += width;
    }
    return {};
}

// Points above, below or left of the client area return only those flags, with item -1; the right
// side is not tested here.
header::HitTestInfo hitTest(WindowHandle w, const HeaderState& s, Point p) {
    header::HitTestInfo info{p, 0, -1};
    const Rect client = clientRect(w);
    if (p.y < client.top)
        info.flags |= header::hht::Above;
    else if (p.y >= client.bottom)
        info.flags |= header::hht::Below;
    if (p.x < client.left)
        info.flags |= header::hht::ToLeft;
    if (info.flags)
        return info;
    // A divider is taken from its right side first, so a column narrowed to nothing can be
    // widened again.
    int x = 0;
    for (auto it = s.order.begin(); it != s.order.end(); ++it) {
        x += s.columns[static_cast<std::size_t>(*it)].width;
        const bool nextIsEmpty = std::next(it) != s.order.end() &&
                                 s.columns[static_cast<std::size_t>(*std::next(it))].width == 0;
        // With a divider at 100, x from 97 to 103 hits it. If the next column has width 0, points
        // right of 100 skip this divider; the next pass has the same x and matches the empty
        // column's divider, so dragging widens it.
        if (std::abs(p.x - x) <= dividerSlop() && !(nextIsEmpty && p.x > x)) {
            info.flags = header::hht::OnDivider;
            info.item = *it;
            return info;
        }
    }
    for (const int i : s.order) {
        if (itemRect(w, s, i).contains(p)) {
            info.flags = header::hht::OnHeader;
            info.item = i;
            return info;
        }
    }
    // x now holds the total width of all columns.
    info.flags = p.x >= x ? header::hht::ToRight : header::hht::Nowhere;
    return info;
}

// Returns the parent's reply, or 0 when there is no valid target. The record lives on the stack
// only for the synchronous send, and data lets the parent read or edit the item.
LResult notify(WindowHandle w, std::uint32_t code, int item, HeaderItem* data = nullptr) {
    const WindowHandle target = notifyTarget(w);
    if (!isWindow(target))
        return 0;
    header::HeaderNotify record{
        {w, static_cast<std::uintptr_t>(getControlId(w)), code}, item, 0, data};
    return sendMessage(target, msg::Notify, record.header.idFrom, toLParam(&record));
}

// Fills only the fields whose mask bits are set. Order is reported as the column's display
// position. Text is cut to textMax - 1 characters and always terminated: "Name" with textMax 4
// gives "Nam".
void fillItem(const HeaderState& s, int index, HeaderItem& out) {
    const Column& c = s.columns[static_cast<std::size_t>(index)];
    if (out.mask & header::hdi::Width)
        out.width = c.width;
    if (out.mask & header::hdi::Format)
        out.format = c.format;
    if (out.mask & header::hdi::Param)
        out.lParam = c.lParam;
    if (out.mask & header::hdi::Image)
        out.image = c.image;
    if (out.mask & header::hdi::Order)
        out.order =
            static_cast<int>(std::find(s.order.begin(), s.order.end(), index) - s.order.begin());
    if ((out.mask & header::hdi::Text) && out.text && out.textMax > 0) {
        const auto n = std::min(c.text.size(), static_cast<std::size_t>(out.textMax - 1));
        std::copy_n(c.text.begin(), n, out.text);
        out.text[n] = u'\0';
    }
}

// Negative widths become 0 and a null text clears it. Order removes the index, then reinserts it
// at the clamped position: with order {0,1,2}, column 0 at order 5 gives {1,2,0}.
void applyItem(HeaderState& s, int index, const HeaderItem& in) {
    Column& c = s.columns[static_cast<std::size_t>(index)];
    if (in.mask & header::hdi::Width)
        c.width = std::max(0, in.width);
    if (in.mask & header::hdi::Format)
        c.format = in.format;
    if (in.mask & header::hdi::Param)
        c.lParam = in.lParam;
    if (in.mask & header::hdi::Image)
        c.image = in.image;
    if (in.mask & header::hdi::Text)
        c.text = in.text ? WString(in.text) : WString();
    if (in.mask & header::hdi::Order) {
        std::erase(s.order, index);
        const auto at = std::clamp(in.order, 0, static_cast<int>(s.order.size()));
        s.order.insert(s.order.begin() + at, index);
    }
}

// Whether the parent lets the column change as the item says.
bool changeItem(WindowHandle w, HeaderState& s, int index, HeaderItem item) {
    // item is a copy, so edits the parent makes through the ItemChanging pointer are applied but
    // never reach the caller's struct.
    if (notify(w, header::hdn::ItemChanging, index, &item) != 0)
        return false;
    applyItem(s, index, item);
    invalidateRect(w, nullptr, true);
    notify(w, header::hdn::ItemChanged, index, &item);
    return true;
}

// The order position a dragged column lands on when the pen is lifted at x.
int dropOrder(WindowHandle w, const HeaderState& s, int x) {
    int position = 0;
    for (const int i : s.order) {
        const Rect r = itemRect(w, s, i);
        if (x < (r.left + r.right) / 2)
            return position;
        if (i != s.item)
            ++position;
    }
    return position;
}

// Draws each button with a one-pixel 3D edge whose light and dark sides swap while pressed, and
// shifts its content one pixel down and right.
void paint(WindowHandle w, HeaderState& s) {
    PaintScope scope(w);
    DeviceContext& dc = scope.dc();
    dc.selectFont(s.font);
    const Rect client = clientRect(w);
    dc.fillSolidRect(client, sysColor(color::ButtonFace));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(sysColor(isEnabled(w) ? color::ButtonText : color::GrayText));
    const ImageList images = ImageList::fromHandle(s.images);
    for (const int i : s.order) {
        const Column& c = s.columns[static_cast<std::size_t>(i)];
        const Rect r = itemRect(w, s, i);
        // Zero-width columns draw nothing.
        if (r.empty())
            continue;
        const bool pressed = s.gesture == Gesture::Press && s.item == i && s.inside;
        const int shift = pressed ? 1 : 0;
        dc.fillSolidRect({r.right - 1, r.top, r.right, r.bottom},
                         sysColor(pressed ? color::ButtonHighlight : color::ButtonShadow));
        dc.fillSolidRect({r.left, r.bottom - 1, r.right, r.bottom},
                         sysColor(pressed ? color::ButtonHighlight : color::ButtonShadow));
        dc.fillSolidRect({r.left, r.top, r.right - 1, r.top + 1},
                         sysColor(pressed ? color::ButtonShadow : color::ButtonHighlight));
        dc.fillSolidRect({r.left, r.top, r.left + 1, r.bottom - 1},
                         sysColor(pressed ? color::ButtonShadow : color::ButtonHighlight));
        Rect text = r.inflate(-scaled(3), 0).offset(shift, shift);
        // The image is drawn only when the column asks for one and an image list is set; it is
        // centred vertically and the text starts after it.
        if ((c.format & header::hdf::Image) && images.valid()) {
            const Size size = images.imageSize();
            images.draw(dc, c.image, {text.left, r.top + (r.height() - size.cy) / 2 + shift});
            text.left += size.cx + scaled(2);
        }
        std::uint32_t flags = dt::SingleLine | dt::VCenter | dt::NoPrefix | dt::EndEllipsis;
        const int justify = c.format & header::hdf::JustifyMask;
        flags |= justify == header::hdf::Right    ? dt::Right
                 : justify == header::hdf::Center ? dt::Center
                                                  : dt::Left;
        // Padding and the image can leave no room, in which case the text is skipped.
        if (!text.empty())
            dc.drawText(c.text, text, flags);
    }
    if (s.gesture == Gesture::Drag) {
        // Where the column would land: a bar on the divider it would follow.
        const int at = dropOrder(w, s, s.penX);
        // Sums widths of the columns other than the dragged one up to the drop position. In the
        // dropOrder example, at 1 gives x = 100, the divider between columns 1 and 2.
        int x = 0;
        int position = 0;
        for (const int i : s.order) {
            if (i == s.item)
                continue;
            if (position++ == at)
                break;
            x += s.columns[static_cast<std::size_t>(i)].width;
        }
        dc.fillSolidRect({x - 1, client.top, x + 1, client.bottom}, sysColor(color::Highlight));
        const Rect from = itemRect(w, s, s.item);
        // The dragged button is inverted at its own place, moved by how far the pen has travelled
        // since it went down.
        dc.invertRect(from.offset(s.penX - s.down.x, 0));
    }
}

// Misses are ignored, and a double click starts a gesture like a single press. If the parent
// vetoes BeginTrack, no gesture starts and no capture is taken. Capture keeps moves and the
// release coming here when the pen leaves the control.
void penDown(WindowHandle w, HeaderState& s, Point p) {
    const header::HitTestInfo hit = hitTest(w, s, p);
    if (hit.item < 0)
        return;
    s.item = hit.item;
    s.down = p;
    s.penX = p.x;
    if (hit.flags & header::hht::OnDivider) {
        HeaderItem item{header::hdi::Width};
        item.width = s.columns[static_cast<std::size_t>(hit.item)].width;
        if (notify(w, header::hdn::BeginTrack, hit.item, &item) != 0)
            return;
        s.gesture = Gesture::Track;
    } else {
        s.gesture = Gesture::Press;
        s.inside = true;
        invalidateRect(w, nullptr, false);
    }
    setCapture(w);
}

void penMove(WindowHandle w, HeaderState& s, Point p) {
    switch (s.gesture) {
        case Gesture::Track: {
            HeaderItem item{header::hdi::Width};
            // The new width runs from the button's left edge to the pen, never below 0. A nonzero
            // Track reply skips only this step, and each accepted step sends ItemChanging and
            // ItemChanged.
            item.width = std::max(0, p.x - itemRect(w, s, s.item).left);
            if (notify(w, header::hdn::Track, s.item, &item) == 0)
                changeItem(w, s, s.item, item);
            return;
        }
        case Gesture::Press: {
            const auto style = static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
            // A press becomes a drag only with the DragDrop style, horizontal travel past
            // kDragThreshold, and no veto of BeginDrag; otherwise it only tracks whether the pen
            // is still over the button.
            if ((style & hs::DragDrop) && std::abs(p.x - s.down.x) > kDragThreshold &&
                notify(w, header::hdn::BeginDrag, s.item) == 0) {
                s.gesture = Gesture::Drag;
                s.penX = p.x;
                invalidateRect(w, nullptr, false);
                return;
            }
            const bool inside = itemRect(w, s, s.item).contains(p);
            if (inside != s.inside) {
                s.inside = inside;
                invalidateRect(w, nullptr, false);
            }
            return;
        }
        case Gesture::Drag:
            s.penX = p.x;
            invalidateRect(w, nullptr, false);
            return;
        case Gesture::None:
            return;
    }
}

void penUp(WindowHandle w, HeaderState& s, Point p) {
    // The gesture is cleared before releasing capture, so the CaptureChanged message this may
    // cause finds None and does nothing.
    const Gesture gesture = std::exchange(s.gesture, Gesture::None);
    const int item = s.item;
    if (getCapture() == w)
        releaseCapture();
    invalidateRect(w, nullptr, false);
    switch (gesture) {
        case Gesture::Track: {
            HeaderItem data{header::hdi::Width};
            data.width = s.columns[static_cast<std::size_t>(item)].width;
            notify(w, header::hdn::EndTrack, item, &data);
            return;
        }
        case Gesture::Press:
            // A click counts only when the pen is lifted over the same button.
            if (itemRect(w, s, item).contains(p))
                notify(w, header::hdn::ItemClick, item);
            return;
        case Gesture::Drag: {
            HeaderItem data{header::hdi::Order};
            data.order = dropOrder(w, s, p.x);
            // A zero EndDrag reply commits the new position, which ItemChanging can still veto.
            if (notify(w, header::hdn::EndDrag, item, &data) == 0)
                changeItem(w, s, item, data);
            return;
        }
        case Gesture::None:
            return;
    }
}

// Returns the new index, or -1 for a null item or negative index; larger indexes become an append.
// Existing indexes at or above it shift up. Without an Order field the column goes to the display
// position equal to its index: order {1,0}, insert at 1 gives {2,0,1}, then {2,1,0}.
int insertItem(WindowHandle w, HeaderState& s, int index, const HeaderItem* in) {
    if (!in || index < 0)
        return -1;
    index = std::min(index, count(s));
    s.columns.insert(s.columns.begin() + index, Column{});
    for (int& i : s.order) {
        if (i >= index)
            ++i;
    }
    HeaderItem item = *in;
    if (!(item.mask & header::hdi::Order)) {
        item.mask |= header::hdi::Order;
        item.order = index;
    }
    s.order.push_back(index);
    applyItem(s, index, item);
    invalidateRect(w, nullptr, true);
    return index;
}

// Until Create installs the state, every message goes to the default procedure. Font messages are
// handled before the rest. For item messages wParam is the column index.
LResult headerProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<HeaderState>());
        return 0;
    }
    auto* state = stateOf<HeaderState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    HeaderState& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result))
        return result;
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool valid = index >= 0 && index < count(s);
    switch (message) {
        case msg::Paint:
            paint(w, s);
            return 0;
        case msg::EraseBackground:
            // Paint fills the whole client area, so erasing is reported done without drawing.
            return 1;
        case msg::LButtonDown:
        case msg::LButtonDoubleClick:
            penDown(w, s, pointFromLParam(lParam));
            return 0;
        case msg::MouseMove:
            penMove(w, s, pointFromLParam(lParam));
            return 0;
        case msg::LButtonUp:
            penUp(w, s, pointFromLParam(lParam));
            return 0;
        case msg::CaptureChanged:
            // Capture lost to another window mid-gesture drops the gesture without its end
            // notifications.
            if (s.gesture != Gesture::None && getCapture() != w) {
                s.gesture = Gesture::None;
                invalidateRect(w, nullptr, false);
            }
            return 0;
        case header::msg::GetItemCount:
            return count(s);
        case header::msg::InsertItem:
            return insertItem(w, s, index, fromLParam<const HeaderItem>(lParam));
        case header::msg::DeleteItem:
            if (!valid)
                return 0;
            // Indexes above the deleted one shift down, so order stays a permutation.
            s.columns.erase(s.columns.begin() + index);
            std::erase(s.order, index);
            for (int& i : s.order) {
                if (i > index)
                    --i;
            }
            invalidateRect(w, nullptr, true);
            return 1;
        case header::msg::GetItem:
            if (!valid || !lParam)
                return 0;
            fillItem(s, index, *fromLParam<HeaderItem>(lParam));
            return 1;
        case header::msg::SetItem:
            if (!valid || !lParam)
                return 0;
            return changeItem(w, s, index, *fromLParam<const HeaderItem>(lParam)) ? 1 : 0;
        case header::msg::GetItemRect:
            if (!valid || !lParam)
                return 0;
            *fromLParam<Rect>(lParam) = itemRect(w, s, index);
            return 1;
        case header::msg::HitTest: {
            auto* info = fromLParam<header::HitTestInfo>(lParam);
            if (!info)
                return -1;
            *info = hitTest(w, s, info->point);
            // Returns the hit column, or -1 when the point is on none.
            return info->item;
        }
        case header::msg::OrderToIndex:
            // A position out of range is returned unchanged.
            return valid ? s.order[static_cast<std::size_t>(index)] : index;
        case header::msg::GetOrderArray: {
            auto* out = fromLParam<int>(lParam);
            // wParam is the buffer's capacity and must hold the whole order.
            if (!out || wParam < s.order.size())
                return 0;
            std::copy(s.order.begin(), s.order.end(), out);
            return 1;
        }
        case header::msg::SetOrderArray: {
            const auto* in = fromLParam<const int>(lParam);
            // The array must have exactly one entry per column and be a permutation: {1,1} sorts
            // to {1,1}, and slot 0 fails.
            if (!in || wParam != s.order.size())
                return 0;
            std::vector<int> order(in, in + wParam);
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < count(s); ++i) {
                if (sorted[static_cast<std::size_t>(i)] != i)
                    return 0;  // not a permutation of the columns
            }
            s.order = std::move(order);
            invalidateRect(w, nullptr, true);
            return 1;
        }
        case header::msg::SetImageList:
            // Returns the previous image list handle.
            return static_cast<LResult>(
                std::exchange(s.images, static_cast<ImageListHandle>(lParam)));
        case header::msg::GetImageList:
            return static_cast<LResult>(s.images);
        case header::msg::Layout: {
            auto* info = fromLParam<header::LayoutInfo>(lParam);
            if (!info || !info->rect || !info->headerRect)
                return 0;
            const auto style = static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
            // The strip is the font height plus scaled padding, or 0 with the Hidden style, and is
            // cut from the top of the caller's rect.
            const int height = (style & hs::Hidden) ? 0 : s.font.metrics().height + scaled(6);
            Rect& area = *info->rect;
            *info->headerRect = {area.left, area.top, area.right, area.top + height};
            area.top += height;
            return 1;
        }
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

// Hands out headerProc as the procedure for header windows.
WindowProc headerWindowProc() {
    return headerProc;
}

}  // namespace zavro::ui::detail
