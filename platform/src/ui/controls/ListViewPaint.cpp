/*
 * Paints the list view. paint() lays out the header, clears the rows and draws the scroll bars. It
 * then uses itemsIn to find the items whose lines meet the update rectangle, and passes each one
 * to paintItem with a RowLook worked out once per paint. paintItem asks itemView for the item's
 * text, image, state and indent. It takes positions from itemRect and subItemRect, then draws in
 * order: highlight, image, label, other column cells, grid lines and focus rectangle.
 */
#include <algorithm>
#include <vector>

#include "ListViewControl.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Screen.h"

// Painting touches only the rows in the part to paint: those are the only ones the parent of an
// owner-data list is asked about, after a cache hint that names them.
namespace zavro::ui::detail {

namespace {

// Maps a column's justify bits to text alignment. Any other value aligns left.
std::uint32_t alignment(int format) {
    switch (format & lv::lvcfmt::JustifyMask) {
        case lv::lvcfmt::Right:
            return dt::Right;
        case lv::lvcfmt::Center:
            return dt::Center;
        default:
            return dt::Left;
    }
}

// All item text is drawn on one vertically centred line, with no prefix handling and an ellipsis
// where it is cut.
constexpr std::uint32_t kTextFlags = dt::SingleLine | dt::VCenter | dt::NoPrefix | dt::EndEllipsis;

}  // namespace

void ListViewControl::paint() {
    // The header is placed before drawing so that it matches the current s.scrollX and scroll-bar
    // layout.
    layoutHeader();
    PaintScope scope(window);
    DeviceContext& dc = scope.dc();
    dc.selectFont(s.font);
    const Geometry g = geometry();
    const Color back = s.background.value_or(sysColor(color::Window));
    Rect body = g.client;
    // Only the body is cleared, from the area's top down, leaving the header strip to the header
    // window.
    body.top = g.area.top;
    dc.fillSolidRect(body, back);
    const bool enabled = isEnabled(window);
    if (g.vBar)
        paintScrollBar(dc, vBarRect(g), true, lineScrollModel(g), enabled);
    if (g.hBar)
        paintScrollBar(dc, hBarRect(g), false,
                       g.vertical ? pixelScrollModel(g) : lineScrollModel(g), enabled);
    // Fills the square between the two bars.
    if (g.vBar && g.hBar)
        dc.fillSolidRect({g.area.right, g.area.bottom, g.client.right, g.client.bottom},
                         sysColor(color::ButtonFace));

    const auto [first, last] = itemsIn(g, scope.paintRect());
    if (first > last)
        return;
    // An owner-data parent is told again only when the painted range goes past the last hinted
    // one. For example, after a hint for 0..20, painting 5..10 sends nothing. The new range
    // replaces the old one rather than adding to it.
    if (ownerData() && (first < s.hintFrom || last > s.hintTo)) {
        lv::CacheHint hint{};
        hint.from = first;
        hint.to = last;
        s.hintFrom = first;
        s.hintTo = last;
        notify(hint.header, lv::lvn::OdCacheHint);
    }
    // Clipping to the area keeps rows that are partly scrolled from drawing over the header or the
    // bars.
    dc.intersectClip(g.area);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const bool focused = getFocus() == window;
    // Without the focus, selection shows only under ShowSelAlways, and full-row highlight only in
    // a report with FullRowSelect. Disabled controls draw grey text unless a text colour is set.
    const RowLook look{
        focused, focused || (style & lv::style::ShowSelAlways) != 0,
        view() == lv::style::Report && (s.extended & lv::lvsex::FullRowSelect),
        s.textColor.value_or(sysColor(enabled ? color::WindowText : color::GrayText)),
        imageList(view() == lv::style::Icon ? lv::lvsil::Normal : lv::lvsil::Small)};
    for (int i = first; i <= last; ++i)
        paintItem(dc, g, look, i);
}

void ListViewControl::paintItem(DeviceContext& dc, const Geometry& g, const RowLook& look, int i) {
    const bool report = view() == lv::style::Report;
    const ItemView item =
        itemView(i, 0, lv::lvif::Text | lv::lvif::Image | lv::lvif::State | lv::lvif::Indent);
    const bool dropped = item.state & lv::lvis::DropHilited;
    // Drop highlight shows even when selection is hidden.
    const bool highlighted = dropped || (look.showSelection && (item.state & lv::lvis::Selected));
    // A selection of a list without the focus shows grey, so the focused control stands out.
    const Color mark =
        look.focused || dropped ? sysColor(color::Highlight) : sysColor(color::ButtonFace);
    const Color markText =
        look.focused || dropped ? sysColor(color::HighlightText) : sysColor(color::WindowText);
    const Rect bounds = itemRect(g, i, lv::lvir::Bounds);
    const Rect icon = itemRect(g, i, lv::lvir::Icon);
    Rect label = itemRect(g, i, lv::lvir::Label);
    // The other columns' cells in view, each asked for its text once.
    struct Cell {
        const ColumnPlace* column;
        Rect rect;
        WString text;
    };
    std::vector<Cell> cells;
    if (report) {
        for (const ColumnPlace& column : g.columns) {
            const Rect cell = subItemRect(g, i, column, lv::lvir::Bounds);
            // Column 0 is left out because the label draws it. Columns scrolled wholly outside the
            // area are skipped before their text is asked for.
            if (column.index == 0 || cell.right <= g.area.left || cell.left >= g.area.right)
                continue;
            cells.push_back({&column, cell, itemView(i, column.subItem, lv::lvif::Text).text});
        }
        // A row whose other columns say nothing (a heading) lets its label run across them.
        if (std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.text.empty(); }))
            label.right = std::max(label.right, std::min(bounds.right, g.area.right));
    }

    // The label's highlight covers its text only (or the whole row).
    const int textWidth = dc.textExtent(item.text).cx + scaled(4);
    Rect highlight = label;
    // In the icon view the highlight is centred under the image and one text line tall, even
    // though the label may be taller.
    if (view() == lv::style::Icon) {
        const int width = std::min(label.width(), textWidth);
        highlight.left = label.left + (label.width() - width) / 2;
        highlight.right = highlight.left + width;
        highlight.bottom = std::min(label.bottom, label.top + s.font.metrics().height + scaled(2));
    } else {
        highlight.right = std::min(label.right, label.left + textWidth);
    }
    if (look.fullRow)
        highlight = {label.left, bounds.top, bounds.right, bounds.bottom};
    if (highlighted)
        dc.fillSolidRect(highlight, mark);

    if (look.images.valid() && item.image >= 0) {
        // The overlay image comes from the item's state. A highlighted item in a focused control
        // draws selected, and a cut item draws with the Focus style.
        std::uint32_t drawStyle = ild::overlay(lv::lvis::overlayOf(item.state));
        if (highlighted && look.focused)
            drawStyle |= ild::Selected;
        else if (item.state & lv::lvis::Cut)
            drawStyle |= ild::Focus;
        const Size size = look.images.imageSize();
        look.images.draw(
            dc, item.image,
            {icon.left + (icon.width() - size.cx) / 2, icon.top + (icon.height() - size.cy) / 2},
            drawStyle);
    }
    dc.setTextColor(highlighted ? markText : look.ink);
    Rect text = highlight.inflate(-scaled(2), 0);
    if (view() == lv::style::Icon) {
        // Icon labels are centred over the whole label width, not just the highlight, so text
        // narrower than the cell stays centred.
        text = {label.left + scaled(1), highlight.top, label.right - scaled(1), highlight.bottom};
        dc.drawText(item.text, text, kTextFlags | dt::Center);
    } else {
        text.right = label.right - scaled(2);
        dc.drawText(item.text, text, kTextFlags);
    }

    if (report) {
        for (const Cell& cell : cells) {
            // The other cells switch to the highlight text colour only under full-row selection,
            // because only then does the highlight lie under them.
            dc.setTextColor(highlighted && look.fullRow ? markText : look.ink);
            Rect cellText = cell.rect.inflate(-scaled(4), 0);
            dc.drawText(cell.text, cellText, kTextFlags | alignment(cell.column->format));
        }
        if (s.extended & lv::lvsex::GridLines) {
            const Color line = sysColor(color::ButtonFace);
            // Grid lines are a one-pixel line at each row's bottom across the area and one at the
            // right edge of each column.
            dc.fillSolidRect({g.area.left, bounds.bottom - 1, g.area.right, bounds.bottom}, line);
            for (const ColumnPlace& column : g.columns) {
                const int x = g.area.left + column.right - s.scrollX - 1;
                dc.fillSolidRect({x, bounds.top, x + 1, bounds.bottom}, line);
            }
        }
    }
    // The focus rectangle follows the highlight and shows only while the control has the focus.
    if (look.focused && i == s.focus)
        dc.drawFocusRect(highlight);
}

}  // namespace zavro::ui::detail
