/*
 * Computes the tree view's geometry and paints it. Row height and indent come from the item
 * height, the font and the image lists. Scroll bar visibility follows from the row count and the
 * widest label seen so far. Hit testing walks rows from the top node the same way painting does.
 * The top node s.top anchors every row walk, and its row number is cached against the model's
 * generation. In this file only paint() widens s.contentWidth, and a wider content can bring in
 * the horizontal bar and so a second full repaint.
 */
#include <algorithm>

#include "../Metrics.h"
#include "ControlSupport.h"
#include "TreeViewControl.h"
#include "platform/ui/DeviceContext.h"

namespace zavro::ui::detail {

namespace tv = treeview;

namespace {

// Which scroll bars the current rows and content width call for; both stay false under NoScroll.
struct Bars {
    bool vertical = false;
    bool horizontal = false;
};

// The state image index sits in the bits picked by StateImageMask, shifted down by 12; index 0
// means no state image, which is why callers test for a value above 0.
int stateImageIndex(const TreeNode* node) {
    return static_cast<int>((node->state & tv::tvis::StateImageMask) >> 12);
}

// Measures texts outside painting (hit tests, edit boxes).
int textWidth(const Font& font, WStringView text) {
    // A fresh one-pixel bitmap and context are made on each call, so measuring needs no paint in
    // progress; paint() measures with its own context instead.
    const Bitmap scratch = Bitmap::create(1, 1);
    DeviceContext dc(scratch);
    dc.selectFont(font);
    return dc.textExtent(text).cx;
}

}  // namespace

// Root-level items get a branch column only when LinesAtRoot comes with lines or buttons;
// LinesAtRoot alone changes nothing.
bool TreeViewControl::hasLinesAtRoot() const {
    return (style & tv::style::LinesAtRoot) &&
           (style & (tv::style::HasLines | tv::style::HasButtons));
}

// A positive s.itemHeight wins outright; otherwise the height is the font height plus scaled(4),
// raised to fit either image list with 2 pixels to spare. E.g. a 13-pixel font with scaled(4) at 4
// gives 17, and 20-pixel-high normal images make it 22.
int TreeViewControl::rowHeight() const {
    if (s.itemHeight > 0)
        return s.itemHeight;
    int height = s.font.metrics().height + scaled(4);
    if (s.normalImages.valid())
        height = std::max(height, s.normalImages.imageSize().cy + 2);
    if (s.stateImages.valid())
        height = std::max(height, s.stateImages.imageSize().cy + 2);
    return height;
}

// A positive s.indent wins; otherwise the indent is at least scaled(16), or the normal image width
// plus scaled(3) when that is wider. With 16-pixel images and scaled values equal to their
// arguments that is max(16, 19) = 19.
int TreeViewControl::indentWidth() const {
    if (s.indent > 0)
        return s.indent;
    const int images = s.normalImages.valid() ? s.normalImages.imageSize().cx + scaled(3) : 0;
    return std::max(scaled(16), images);
}

namespace {

// The horizontal bar takes height from the view, so the vertical test is repeated against the
// smaller height. E.g. with a client 100 high, a bar of 13 and content of 95, there is no vertical
// bar at first. Once wide content brings the horizontal bar, 95 > 87 adds the vertical one. The
// reverse case is covered by testing the width against the client less the vertical bar.
Bars barsOf(const TreeViewControl& c, int rows) {
    const Rect client = clientRect(c.window);
    Bars bars;
    if (c.style & tv::style::NoScroll)
        return bars;
    const int content = rows * c.rowHeight();
    const int bar = scrollBarWidth();
    bars.vertical = content > client.height();
    const bool horizontalAllowed = !(c.style & tv::style::NoHScroll);
    bars.horizontal =
        horizontalAllowed && c.s.contentWidth > client.width() - (bars.vertical ? bar : 0);
    if (bars.horizontal && !bars.vertical)
        bars.vertical = content > client.height() - bar;
    return bars;
}

}  // namespace

bool TreeViewControl::showsScrollBar(ScrollBarKind kind) const {
    const Bars bars = barsOf(*this, s.model.rowCount());
    return kind == ScrollBarKind::Vertical ? bars.vertical : bars.horizontal;
}

// The view is the client minus whatever bars barsOf chooses; rows, labels and hit tests are all
// placed inside it. Bars are recomputed from the whole row count on each call.
Rect TreeViewControl::viewRect() const {
    const Bars bars = barsOf(*this, s.model.rowCount());
    Rect r = clientRect(window);
    if (bars.vertical)
        r.right -= scrollBarWidth();
    if (bars.horizontal)
        r.bottom -= scrollBarWidth();
    return r;
}

// The vertical bar fills the strip right of the view down to the view's bottom, and the horizontal
// bar the strip below the view up to its right. This leaves the corner square that paint() fills
// when both show.
Rect TreeViewControl::scrollBarRect(ScrollBarKind kind) const {
    const Rect view = viewRect();
    const Rect client = clientRect(window);
    return kind == ScrollBarKind::Vertical
               ? Rect{view.right, client.top, client.right, view.bottom}
               : Rect{client.left, view.bottom, view.right, client.bottom};
}

// Ranges are inclusive and clamped, so an empty tree still gives 0..0 with a page of at least 1.
// E.g. 50 rows with 10 per page give 0..49, page 10, at the top row. Horizontally the range is
// content pixels and the page is the view width.
ScrollModel TreeViewControl::scrollModel(ScrollBarKind kind) const {
    if (kind == ScrollBarKind::Vertical) {
        const int rows = s.model.rowCount();
        return {0, std::max(0, rows - 1), static_cast<unsigned>(std::max(1, rowsPerPage())),
                topRow()};
    }
    return {0, std::max(0, s.contentWidth - 1),
            static_cast<unsigned>(std::max(1, viewRect().width())), s.scrollX};
}

// At least one row even when the view is shorter than a row, so paging always moves.
int TreeViewControl::rowsPerPage() const {
    return std::max(1, viewRect().height() / rowHeight());
}

// Left edge of a node's content after its branch column: one indent per level, one more when root
// items have lines, plus 2 and minus the horizontal scroll. E.g. depth 1 with lines at root,
// indent 19, scaled(2) of 2 and no scroll gives 2 * 19 + 2 = 40.
int TreeViewControl::levelX(const TreeNode* node) const {
    const int level = s.model.depthOf(node) + (hasLinesAtRoot() ? 1 : 0);
    return level * indentWidth() + scaled(2) - s.scrollX;
}

// Measures the label through textWidth's scratch context, for callers outside painting.
Rect TreeViewControl::labelRect(TreeNode* node, int top) const {
    return labelRect(node, top, textWidth(s.font, textOf(node)));
}

// The state image slot is skipped only when the node has one, and the normal image slot whenever a
// normal list is set, in the order paint() draws them. The label adds scaled(3) of padding on each
// side of the text, scaled(6) in all.
Rect TreeViewControl::labelRect(const TreeNode* node, int top, int textWidth) const {
    int x = levelX(node);
    if (s.stateImages.valid() && stateImageIndex(node) > 0)
        x += s.stateImages.imageSize().cx;
    if (s.normalImages.valid())
        x += s.normalImages.imageSize().cx + scaled(2);
    return {x, top, x + textWidth + scaled(6), top + rowHeight()};
}

// The row number of s.top is recomputed only when the top node or the model's generation changes,
// so repeated calls between changes need no rowOf lookup; the cache fields are written from this
// const method.
int TreeViewControl::topRow() const {
    if (!s.top)
        return 0;
    if (s.topRowNode != s.top || s.topRowGeneration != s.model.generation()) {
        s.topRow = s.model.rowOf(s.top);
        s.topRowNode = s.top;
        s.topRowGeneration = s.model.generation();
    }
    return s.topRow;
}

TreeNode* TreeViewControl::nodeAtRow(int row) const {
    // Scrolling moves the top a little at a time: walk from where it is unless the start is
    // nearer.
    const int top = topRow();
    // Example: with the top at row 100, row 40 is fetched from the model's start (40 < 50), while
    // row 60 is reached by 40 previousRow steps back from the top.
    if (!s.top || row < top / 2)
        return s.model.nodeAtRow(row);
    TreeNode* node = s.top;
    // Past the last row the walk stops on the last node rather than returning null.
    for (int at = top; at < row; ++at) {
        TreeNode* next = s.model.nextRow(node);
        if (!next)
            break;
        node = next;
    }
    for (int at = top; at > row; --at)
        node = s.model.previousRow(node);
    return node;
}

int TreeViewControl::rowTop(TreeNode* node) const {
    // The offset is relative to where the top row is drawn; rows above the top give negative
    // values.
    return (s.model.rowOf(node) - topRow()) * rowHeight();
}

tv::HitTestInfo TreeViewControl::hitTest(Point p) const {
    tv::HitTestInfo info;
    info.point = p;
    const Rect view = viewRect();
    // Points outside the view report only on which sides they lie, with no item.
    if (p.y < view.top)
        info.flags |= tv::tvht::Above;
    if (p.y >= view.bottom)
        info.flags |= tv::tvht::Below;
    if (p.x < view.left)
        info.flags |= tv::tvht::ToLeft;
    if (p.x >= view.right)
        info.flags |= tv::tvht::ToRight;
    if (info.flags)
        return info;
    TreeNode* node = s.top;
    // Rows are counted from s.top by p.y / rowHeight(); e.g. with 17-pixel rows, y = 40 lands on
    // the third row shown (index 2).
    for (int i = 0; node && i < p.y / rowHeight(); ++i)
        node = s.model.nextRow(node);
    // Below the last row there is no item.
    if (!node) {
        info.flags = tv::tvht::Nowhere;
        return info;
    }
    info.item = node->handle;
    int x = levelX(node);
    // Left of the content the point is on the indent. The one indent just before the content is
    // the button zone, and only for nodes that paint() gives a button.
    if (p.x < x) {
        const bool button = (style & tv::style::HasButtons) && p.x >= x - indentWidth() &&
                            (node->parent != s.model.root() || hasLinesAtRoot()) &&
                            hasChildren(node);
        info.flags = button ? tv::tvht::OnItemButton : tv::tvht::OnItemIndent;
        return info;
    }
    if (s.stateImages.valid() && stateImageIndex(node) > 0) {
        x += s.stateImages.imageSize().cx;
        if (p.x < x) {
            info.flags = tv::tvht::OnItemStateIcon;
            return info;
        }
    }
    if (s.normalImages.valid()) {
        x += s.normalImages.imageSize().cx + scaled(2);
        if (p.x < x) {
            info.flags = tv::tvht::OnItemIcon;
            return info;
        }
    }
    // Only the label's right edge is used, so its top is passed as 0.
    const Rect label = labelRect(node, 0);
    info.flags = p.x < label.right ? tv::tvht::OnItemLabel : tv::tvht::OnItemRight;
    return info;
}

void TreeViewControl::paint() {
    PaintScope paintScope(window);
    DeviceContext& dc = paintScope.dc();
    const Bars bars = barsOf(*this, s.model.rowCount());
    const Rect client = clientRect(window);
    const Rect view = viewRect();
    dc.fillSolidRect(view, sysColor(color::Window));
    dc.selectFont(s.font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const int height = rowHeight();
    const int indent = indentWidth();
    const bool focused = getFocus() == window;
    const bool lines = (style & tv::style::HasLines) != 0;
    const bool buttons = (style & tv::style::HasButtons) != 0;
    const bool atRoot = hasLinesAtRoot();
    const Color lineColor = sysColor(color::ButtonShadow);
    // Kept so the end of paint can tell whether this pass widened the content.
    const int oldWidth = s.contentWidth;
    const bool enabled = isEnabled(window);
    if (bars.vertical)
        paintScrollBar(dc, scrollBarRect(ScrollBarKind::Vertical), true,
                       scrollModel(ScrollBarKind::Vertical), enabled);
    if (bars.horizontal)
        paintScrollBar(dc, scrollBarRect(ScrollBarKind::Horizontal), false,
                       scrollModel(ScrollBarKind::Horizontal), enabled);
    // Corner square between the two bars.
    if (bars.vertical && bars.horizontal)
        dc.fillSolidRect({view.right, view.bottom, client.right, client.bottom},
                         sysColor(color::ButtonFace));
    // Rows are clipped to the view so they cannot draw over the bars.
    dc.intersectClip(view);
    int y = view.top;
    // Walks the visible rows from s.top until the view's bottom or the last row.
    for (TreeNode* node = s.top; node && y < view.bottom; node = s.model.nextRow(node)) {
        const int x = levelX(node);
        const int middle = y + height / 2;
        const bool topLevel = node->parent == s.model.root();
        if (lines && (!topLevel || atRoot)) {
            // The branch of this item, then the lines of the ancestors that continue below.
            const int column = x - indent / 2;
            // Horizontal branch from the column to just before the content.
            dc.fillSolidRect({column, middle, x - scaled(1), middle + 1}, lineColor);
            // The very first row has nothing above it, so its vertical line starts at the middle.
            const bool first = s.model.previousRow(node) == nullptr;
            const int from = first ? middle : y;
            // A node with a later sibling runs the line to the row's bottom; the last child stops
            // at middle + 1, drawing an elbow.
            const int to = s.model.nextSibling(node) ? y + height : middle + 1;
            dc.fillSolidRect({column, from, column + 1, to}, lineColor);
            // Each ancestor with a later sibling keeps its line running through this row, one
            // indent further left per level. The walk stops at the root, and before top-level
            // ancestors unless lines are at root.
            int ancestorColumn = column - indent;
            for (TreeNode* a = node->parent;
                 a != s.model.root() && (a->parent != s.model.root() || atRoot);
                 a = a->parent, ancestorColumn -= indent) {
                if (s.model.nextSibling(a))
                    dc.fillSolidRect({ancestorColumn, y, ancestorColumn + 1, y + height},
                                     lineColor);
            }
        }
        // The box is 2 * scaled(4) + 1 pixels square, centred on the branch column; e.g. scaled(4)
        // of 4 gives 9 by 9. A minus is always drawn, and the upright bar that makes a plus is
        // added while the node is collapsed.
        if (buttons && (!topLevel || atRoot) && hasChildren(node)) {
            const int half = scaled(4);
            const int column = x - indent / 2;
            const Rect box{column - half, middle - half, column + half + 1, middle + half + 1};
            dc.fillSolidRect(box, sysColor(color::Window));
            dc.frameRect(box, Brush::solid(lineColor));
            const Color sign = sysColor(color::WindowText);
            dc.fillSolidRect({box.left + 2, middle, box.right - 2, middle + 1}, sign);
            if (!node->expanded())
                dc.fillSolidRect({column, box.top + 2, column + 1, box.bottom - 2}, sign);
        }
        int imageX = x;
        if (s.stateImages.valid() && stateImageIndex(node) > 0) {
            const Size size = s.stateImages.imageSize();
            s.stateImages.draw(dc, stateImageIndex(node), {imageX, middle - size.cy / 2});
            imageX += size.cx;
        }
        // Selection here is the caret alone; it also picks the selected image.
        const bool selected = node == s.caret;
        if (s.normalImages.valid()) {
            const Size size = s.normalImages.imageSize();
            const int image = imageOf(node, selected);
            if (image >= 0)
                s.normalImages.draw(
                    dc, image, {imageX, middle - size.cy / 2},
                    ild::overlay(static_cast<int>((node->state & tv::tvis::OverlayMask) >> 8)));
        }
        const WString text = textOf(node);
        const Rect label = labelRect(node, y, dc.textExtent(text).cx);
        // The caret's label is highlighted when the control has focus or has ShowSelAlways; the
        // drop target's label is highlighted in every case.
        const bool highlight =
            (selected && (focused || (style & tv::style::ShowSelAlways))) || node == s.dropTarget;
        if (highlight)
            dc.fillSolidRect(label, sysColor(color::Highlight));
        dc.setTextColor(sysColor(highlight ? color::HighlightText : color::WindowText));
        // The node being edited keeps its highlight but gets no text.
        if (node != s.editing) {
            Rect textRect = label.inflate(-scaled(3), 0);
            dc.drawText(text, textRect, dt::SingleLine | dt::VCenter | dt::NoPrefix);
        }
        if (selected && focused)
            dc.drawFocusRect(label);
        // contentWidth is kept in unscrolled coordinates, so scrollX is added back; here it only
        // grows.
        s.contentWidth = std::max(s.contentWidth, label.right + s.scrollX + scaled(2));
        y += height;
    }
    // Rows wider than any before bring the horizontal scroll bar.
    if (s.contentWidth != oldWidth &&
        barsOf(*this, s.model.rowCount()).horizontal != bars.horizontal)
        invalidateRect(window, nullptr, false);
}

}  // namespace zavro::ui::detail
