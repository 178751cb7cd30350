/*
 * Works out where every item of the list view sits and where the pointer falls. geometry() builds
 * a fresh Geometry from the client size, view style, item count, fonts, image lists and header
 * columns. itemRect, subItemRect, hitTest and itemsIn turn indexes into pixels and back, using
 * that Geometry and the shared scroll state s.topLine and s.scrollX. scrollLines and scrollPixelsX
 * change that state. clampScroll then pulls it back into range, and layoutHeader moves the header
 * along with s.scrollX. Almost every function calls geometry() again, so results follow the
 * current size and item count without any cached layout.
 */
#include <algorithm>

#include "../Metrics.h"
#include "ListViewControl.h"
#include "platform/ui/Header.h"
#include "platform/ui/Screen.h"

// Where items show. Every view lays items out in lines: the report, small-icon and icon views
// stack lines downwards (one item per line in the report), the list view places its lines
// (columns) side by side. Scrolling moves by whole lines; the report also scrolls sideways by
// pixels when its columns are wider than the control.
namespace zavro::ui::detail {

namespace {

// Gives the image size of the list, or a square fallback-by-fallback when no list is set.
Size imageSizeOf(const ImageList& list, int fallback) {
    return list.valid() ? list.imageSize() : Size{fallback, fallback};
}

}  // namespace

// A line is the font height plus scaled(4), raised to the small image height plus 2 when small
// images exist. For example, a 16 px font with scaled(4) = 4 gives 20, and 24 px images raise it
// to 26.
int ListViewControl::rowHeight() const {
    const ImageList small = imageList(lv::lvsil::Small);
    const int text = s.font.metrics().height + scaled(4);
    return small.valid() ? std::max(text, small.imageSize().cy + 2) : text;
}

// Lists the header columns in display order, read from the header's order array. Each entry keeps
// its header index, the item's lParam and its format, plus left and right edges that add up the
// widths from 0 in unscrolled content coordinates. For example, widths 100 and 50 with order [1,
// 0] put column 1 at 0..100 and column 0 at 100..150.
std::vector<ColumnPlace> ListViewControl::columns() const {
    std::vector<ColumnPlace> places;
    const auto n = static_cast<int>(sendMessage(s.header, header::msg::GetItemCount));
    // A header with no items gives no columns, so a report's content width becomes 0.
    if (n <= 0)
        return places;
    std::vector<int> order(static_cast<std::size_t>(n));
    sendMessage(s.header, header::msg::GetOrderArray, order.size(), toLParam(order.data()));
    int x = 0;
    for (const int index : order) {
        header::HeaderItem item{header::hdi::Width | header::hdi::Format | header::hdi::Param};
        sendMessage(s.header, header::msg::GetItem, static_cast<WParam>(index), toLParam(&item));
        places.push_back({index, static_cast<int>(item.lParam), item.format, x, x + item.width});
        x += item.width;
    }
    return places;
}

Geometry ListViewControl::geometry() const {
    Geometry g;
    g.client = clientRect(window);
    const std::uint32_t v = view();
    Rect area = g.client;
    // The area is passed by pointer next to place, so the header's answer can fill place and take
    // its strip out of area. Hit tests and painting then treat area.top as the top of the rows.
    if (v == lv::style::Report && !(style & lv::style::NoColumnHeader)) {
        Rect place;
        header::LayoutInfo layout{&area, &place};
        sendMessage(s.header, header::msg::Layout, 0, toLParam(&layout));
        g.header = place;
    }
    if (v == lv::style::Report) {
        g.columns = columns();
        // The last column in display order ends at the total width of all columns.
        g.contentWidth = g.columns.empty() ? 0 : g.columns.back().right;
    }
    const int n = count();
    const int row = rowHeight();
    // List and small-icon cells use the set column width, or scaled(110) when none is set.
    const int listWidth = s.listColumnWidth > 0 ? s.listColumnWidth : scaled(110);
    const int bar = scrollBarWidth();
    // Scroll bars take room that may make the other one necessary: settle in a few passes.
    for (int pass = 0; pass < 3; ++pass) {
        Rect a = area;
        if (g.vBar)
            a.right -= bar;
        if (g.hBar)
            a.bottom -= bar;
        switch (v) {
            case lv::style::Report:
                g.vertical = true;
                // A report line is one item as wide as all the columns. The width is kept at least
                // 1 because hitTest divides by it.
                g.cell = {std::max(g.contentWidth, 1), row};
                g.perLine = 1;
                break;
            case lv::style::List:
                g.vertical = false;
                g.cell = {listWidth, row};
                // In the list view a line is a column of items, and perLine is how many rows fit
                // in the height. For example, a height of 200 with 20 px rows gives 10.
                g.perLine = std::max(1, a.height() / row);
                break;
            case lv::style::SmallIcon:
                g.vertical = true;
                g.cell = {listWidth, row};
                g.perLine = std::max(1, a.width() / g.cell.cx);
                break;
            // Icon view: a cell is at least scaled(64) wide and holds the large image, padding and
            // one text line under it. Without a large image list it sizes for a scaled(32) image.
            default: {
                const Size icon = imageSizeOf(imageList(lv::lvsil::Normal), scaled(32));
                g.vertical = true;
                g.cell = {std::max(icon.cx + scaled(16), scaled(64)),
                          icon.cy + scaled(8) + s.font.metrics().height + scaled(4)};
                g.perLine = std::max(1, a.width() / g.cell.cx);
                break;
            }
        }
        // This is a rounded-up division. For example, 25 items at 10 per line give 3 lines, and 0
        // items give 0 lines.
        g.lines = (n + g.perLine - 1) / g.perLine;
        // Only whole lines count toward a page, and a page is never less than one line. This keeps
        // scroll ranges and ensureVisible from stalling.
        g.linesPerPage = std::max(1, g.vertical ? a.height() / g.cell.cy : a.width() / g.cell.cx);
        bool needV = g.vertical && g.lines > g.linesPerPage;
        // A report also needs the horizontal bar when its columns are wider than the area, even
        // though it stacks downwards.
        bool needH = (!g.vertical && g.lines > g.linesPerPage) ||
                     (v == lv::style::Report && g.contentWidth > a.width());
        // With NoScroll no bar is ever shown and the area keeps its full size.
        if (style & lv::style::NoScroll)
            needV = needH = false;
        g.area = a;
        if (needV == g.vBar && needH == g.hBar)
            break;
        g.vBar = needV;
        g.hBar = needH;
    }
    return g;
}

Rect ListViewControl::itemRect(const Geometry& g, int index, int part) const {
    const int line = index / g.perLine;
    const int slot = index % g.perLine;
    int x = 0;
    int y = 0;
    if (g.vertical) {
        // Only the report scrolls sideways by pixels. Other vertical views always start at the
        // area's left edge.
        x = g.area.left + slot * g.cell.cx - (view() == lv::style::Report ? s.scrollX : 0);
        y = g.area.top + (line - s.topLine) * g.cell.cy;
    } else {
        x = g.area.left + (line - s.topLine) * g.cell.cx;
        y = g.area.top + slot * g.cell.cy;
    }
    const Rect bounds = Rect::fromSize(x, y, g.cell.cx, g.cell.cy);
    if (part == lv::lvir::Bounds)
        return bounds;
    // Icon view: the image is centred across the cell, scaled(4) below its top. The label fills
    // the rest of the cell under the image. Any other part means the whole cell.
    if (view() == lv::style::Icon) {
        const Size icon = imageSizeOf(imageList(lv::lvsil::Normal), scaled(32));
        const Rect iconRect =
            Rect::fromSize(x + (g.cell.cx - icon.cx) / 2, y + scaled(4), icon.cx, icon.cy);
        const Rect label{x, iconRect.bottom + scaled(2), bounds.right, bounds.bottom};
        if (part == lv::lvir::Icon)
            return iconRect;
        if (part == lv::lvir::Label)
            return label;
        return {x, y, bounds.right, bounds.bottom};
    }
    // Report, list and small icons: the small image, then the label.
    Rect cell = bounds;
    // In a report, the item's own cell narrows to header column 0, wherever the user has dragged
    // that column.
    if (view() == lv::style::Report) {
        for (const ColumnPlace& column : g.columns) {
            if (column.index == 0) {
                cell.left = g.area.left + column.left - s.scrollX;
                cell.right = g.area.left + column.right - s.scrollX;
            }
        }
    }
    const ImageList small = imageList(lv::lvsil::Small);
    int indent = 0;
    // Only stored items in a report carry an indent. Each step moves the small image right by one
    // image width.
    if (!ownerData() && valid(index) && view() == lv::style::Report)
        indent = s.items[static_cast<std::size_t>(index)].indent;
    const Size iconSize = small.valid() ? small.imageSize() : Size{};
    const int iconLeft = cell.left + scaled(2) + indent * iconSize.cx;
    // The image and label edges are clamped to the cell's right edge, so a narrow column gives
    // empty rectangles rather than ones that spill into the next column. Without small images the
    // label starts scaled(4) from the cell's left.
    const Rect iconRect{std::min(iconLeft, cell.right), cell.top,
                        std::min(iconLeft + iconSize.cx, cell.right), cell.bottom};
    const Rect label{std::min(iconRect.right + scaled(2), cell.right), cell.top, cell.right,
                     cell.bottom};
    switch (part) {
        case lv::lvir::Icon:
            return iconRect;
        case lv::lvir::Label:
            return label;
        default:
            // Any other part runs from the image (after the indent) to the label's end.
            return {iconRect.left, cell.top, label.right, cell.bottom};
    }
}

// The image and label of column 0 come from itemRect. Every other request spans the column's
// scrolled place at the row's height.
Rect ListViewControl::subItemRect(const Geometry& g, int index, const ColumnPlace& column,
                           int part) const {
    if (column.index == 0 && part != lv::lvir::Bounds)
        return itemRect(g, index, part);
    const Rect row = itemRect(g, index, lv::lvir::Bounds);
    return {g.area.left + column.left - s.scrollX, row.top, g.area.left + column.right - s.scrollX,
            row.bottom};
}

// Points outside the area return only the Above, Below, ToLeft or ToRight flags, with item -1.
lv::HitTestInfo ListViewControl::hitTest(Point p) const {
    lv::HitTestInfo info{p, 0, -1, 0};
    const Geometry g = geometry();
    if (p.y < g.area.top)
        info.flags |= lv::lvht::Above;
    else if (p.y >= g.area.bottom)
        info.flags |= lv::lvht::Below;
    if (p.x < g.area.left)
        info.flags |= lv::lvht::ToLeft;
    else if (p.x >= g.area.right)
        info.flags |= lv::lvht::ToRight;
    if (info.flags)
        return info;
    info.flags = lv::lvht::Nowhere;
    const bool report = view() == lv::style::Report;
    // dx is measured in content coordinates, so a scrolled report compares it directly with the
    // column edges.
    const int dx = p.x - g.area.left + (report ? s.scrollX : 0);
    const int dy = p.y - g.area.top;
    int line = 0;
    int slot = 0;
    if (g.vertical) {
        line = s.topLine + dy / g.cell.cy;
        slot = dx / g.cell.cx;
    } else {
        line = s.topLine + dx / g.cell.cx;
        slot = dy / g.cell.cy;
    }
    // A point in the leftover strip past the last whole slot, or past a report's last column, hits
    // nothing.
    if (slot >= g.perLine || (report && dx >= g.contentWidth))
        return info;
    // The product is formed in 64 bits, so a large line number times perLine cannot overflow
    // before it is compared with count().
    const long long index = static_cast<long long>(line) * g.perLine + slot;
    if (index >= count())
        return info;
    const int i = static_cast<int>(index);
    // The image is tested first. In a report any other point of the row counts as the label.
    // Elsewhere, a point in the cell outside both the image and the label hits nothing.
    if (itemRect(g, i, lv::lvir::Icon).contains(p)) {
        info.flags = lv::lvht::OnItemIcon;
    } else if (report || itemRect(g, i, lv::lvir::Label).contains(p)) {
        // The whole row of a report answers for its item: a pen on the size of a file means the
        // file.
        info.flags = lv::lvht::OnItemLabel;
    } else {
        return info;
    }
    info.item = i;
    if (report) {
        for (const ColumnPlace& column : g.columns) {
            // subItem becomes the header index of the column under dx. It stays 0 when no column
            // contains it.
            if (dx >= column.left && dx < column.right)
                info.subItem = column.index;
        }
    }
    return info;
}

std::pair<int, int> ListViewControl::itemsIn(const Geometry& g, const Rect& rect) const {
    const Rect r = rect.intersect(g.area);
    if (r.empty() || count() == 0)
        return {0, -1};
    int firstLine = 0;
    int lastLine = 0;
    if (g.vertical) {
        firstLine = s.topLine + (r.top - g.area.top) / g.cell.cy;
        lastLine = s.topLine + (r.bottom - 1 - g.area.top) / g.cell.cy;
    } else {
        firstLine = s.topLine + (r.left - g.area.left) / g.cell.cx;
        lastLine = s.topLine + (r.right - 1 - g.area.left) / g.cell.cx;
    }
    const long long first = static_cast<long long>(firstLine) * g.perLine;
    const long long last =
        std::min<long long>(count() - 1, (static_cast<long long>(lastLine) + 1) * g.perLine - 1);
    if (first > last)
        return {0, -1};
    return {static_cast<int>(first), static_cast<int>(last)};
}

void ListViewControl::ensureVisible(int index, bool partialOk) {
    if (!valid(index))
        return;
    const Geometry g = geometry();
    const int line = index / g.perLine;
    int top = s.topLine;
    if (line < top) {
        top = line;
    } else if (line >= top + g.linesPerPage) {
        const int extent = g.vertical ? g.area.height() : g.area.width();
        const int step = g.vertical ? g.cell.cy : g.cell.cx;
        const bool partlyShown = (line - top) * step < extent;
        if (!(partialOk && partlyShown))
            top = line - g.linesPerPage + 1;
    }
    if (top != s.topLine)
        scrollLines(top - s.topLine);
}

// The request is clamped first. Any label edit ends and the whole control repaints only if the top
// line really moved.
void ListViewControl::scrollLines(int lines) {
    const int before = s.topLine;
    s.topLine += lines;
    clampScroll();
    if (s.topLine != before) {
        endLabelEdit(true);
        invalidateRect(window, nullptr, true);
    }
}

// The header is laid out again on a change because it is shifted by s.scrollX.
void ListViewControl::scrollPixelsX(int dx) {
    const int before = s.scrollX;
    s.scrollX += dx;
    clampScroll();
    if (s.scrollX != before) {
        endLabelEdit(true);
        layoutHeader();
        invalidateRect(window, nullptr, true);
    }
}

// Keeps s.topLine within 0..lines - linesPerPage, so 25 lines at 10 per page allow up to 15.
// s.scrollX stays within the overflow of the report's columns and is reset to 0 in every other
// view.
void ListViewControl::clampScroll() {
    const Geometry g = geometry();
    s.topLine = std::clamp(s.topLine, 0, std::max(0, g.lines - g.linesPerPage));
    s.scrollX = view() == lv::style::Report
                    ? std::clamp(s.scrollX, 0, std::max(0, g.contentWidth - g.area.width()))
                    : 0;
}

// The header is hidden outside a report or with NoColumnHeader. Otherwise it is moved to its place
// only when it is not already there, which avoids a redundant move and repaint on every paint.
void ListViewControl::layoutHeader() {
    if (s.header == kNoWindow)
        return;
    const bool shown = view() == lv::style::Report && !(style & lv::style::NoColumnHeader);
    if (!shown) {
        showWindow(s.header, sw::Hide);
        return;
    }
    const Geometry g = geometry();
    // The header's left edge moves left by s.scrollX while its right edge stays, so it scrolls
    // with the columns and still reaches the control's edge.
    const Rect place{g.header.left - s.scrollX, g.header.top, g.header.right, g.header.bottom};
    const Rect now = windowRect(s.header);
    // The header's screen rectangle is brought into client coordinates before it is compared with
    // place.
    const Point origin = screenToClient(window, {now.left, now.top});
    if (Rect::fromSize(origin.x, origin.y, now.width(), now.height()) != place)
        moveWindow(s.header, place);
    if (!isVisible(s.header))
        showWindow(s.header, sw::ShowNoActivate);
}

ScrollModel ListViewControl::lineScrollModel(const Geometry& g) const {
    return {0, std::max(0, g.lines - 1), static_cast<unsigned>(g.linesPerPage), s.topLine};
}

ScrollModel ListViewControl::pixelScrollModel(const Geometry& g) const {
    // The pixel bar spans the content width, with a page the width of the area, which is kept at
    // least 1.
    return {0, std::max(0, g.contentWidth - 1), static_cast<unsigned>(std::max(1, g.area.width())),
            s.scrollX};
}

// The bars sit just outside the area, in the strips geometry() took off it.
Rect ListViewControl::vBarRect(const Geometry& g) const {
    return {g.area.right, g.area.top, g.area.right + scrollBarWidth(), g.area.bottom};
}

Rect ListViewControl::hBarRect(const Geometry& g) const {
    return {g.area.left, g.area.bottom, g.area.right, g.area.bottom + scrollBarWidth()};
}

// A report row is invalidated across the whole area width, because full-row highlight and grid
// lines reach past the first column. Nothing is invalidated for an item that is scrolled away.
void ListViewControl::invalidateItem(int index) {
    if (!valid(index))
        return;
    const Geometry g = geometry();
    Rect r = itemRect(g, index, lv::lvir::Bounds);
    if (view() == lv::style::Report) {
        r.left = g.area.left;
        r.right = g.area.right;
    }
    r = r.intersect(g.area);
    if (!r.empty())
        invalidateRect(window, &r, true);
}

// Counts the items on the whole lines of one page.
int ListViewControl::pageItems(const Geometry& g) const {
    return g.linesPerPage * g.perLine;
}

}  // namespace zavro::ui::detail
