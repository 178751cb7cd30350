/*
 * Turns pen, key and scroll-bar input into the tree view's operations and notifications, and runs
 * label editing. A pen down on a scroll bar starts a thumb drag or scrolls once; on an item it
 * toggles the button or selects, and remembers the item as a possible drag source and, when it was
 * already the caret, as a candidate for editing. penMove turns a long enough move into BeginDrag,
 * or follows the thumb. penUp sends Click and, for a second tap on the selected label, sets
 * pendingEdit and starts the edit timer; editTimerFired then opens the editor unless doubleTap has
 * cleared it first.
 */
#include <algorithm>

#include "../Metrics.h"
#include "TreeViewControl.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Screen.h"

namespace zavro::ui::detail {

namespace tv = treeview;

namespace {

// Expands a node and then its descendants depth-first, stopping at any node that neither expands
// nor is already expanded.
void expandAll(TreeViewControl& c, TreeNode* node) {
    if (!c.expand(node, tv::tve::Expand) && !node->expanded())
        return;
    // Copy: the parent may change the children while it is told about each expansion.
    const std::vector<TreeNode*> children = node->children;
    // Only a child the model still finds under its own handle is descended into.
    for (TreeNode* child : children) {
        if (c.s.model.find(child->handle) == child)
            expandAll(c, child);
    }
}

}  // namespace

void TreeViewControl::scroll(ScrollBarKind kind, std::uint16_t code, int thumbPos) {
    const ScrollModel model = scrollModel(kind);
    // The vertical bar counts rows and the horizontal one pixels, so a line step is 1 row or
    // scaled(8) pixels.
    if (kind == ScrollBarKind::Vertical)
        scrollToRow(scrolledPosition(model, code, 1, thumbPos));
    else
        scrollToX(scrolledPosition(model, code, scaled(8), thumbPos));
}

void TreeViewControl::penDown(Point p) {
    if (getFocus() != window)
        setFocus(window);
    // Scroll bars are tested before items, so a tap on a bar never selects or expands anything.
    for (const ScrollBarKind kind : {ScrollBarKind::Vertical, ScrollBarKind::Horizontal}) {
        if (!showsScrollBar(kind) || !scrollBarRect(kind).contains(p))
            continue;
        const ScrollHit hit = hitScrollBar(
            scrollParts(scrollBarRect(kind), kind == ScrollBarKind::Vertical, scrollModel(kind)), p);
        // Capture keeps pen moves arriving while the thumb is dragged outside the window; penUp
        // releases it.
        if (hit == ScrollHit::Thumb) {
            s.thumb.begin(kind == ScrollBarKind::Vertical, p, scrollModel(kind).pos);
            setCapture(window);
        } else if (hit != ScrollHit::None) {
            scroll(kind, scrollCodeOf(hit), 0);
        }
        // Returns even when no part was hit, so a tap on a bar's blank area does nothing.
        return;
    }
    const tv::HitTestInfo hit = hitTest(p);
    TreeNode* node = s.model.find(hit.item);
    s.tappedSelected = nullptr;
    if (node && (hit.flags & tv::tvht::OnItemButton)) {
        expand(node, tv::tve::Toggle);
        return;
    }
    s.dragFrom = nullptr;
    if (node && (hit.flags & tv::tvht::OnItem)) {
        s.dragFrom = node;
        s.dragStart = p;
        // Read before select moves the caret: the tap counts as a second tap only if this node
        // already was the caret.
        const bool wasSelected = node == s.caret;
        if (select(node, tv::tvc::ByMouse) && wasSelected && (hit.flags & tv::tvht::OnItemLabel) &&
            (style & tv::style::EditLabels))
            s.tappedSelected = node;
    }
    // A pen held still asks the parent for a context menu (gn::ContextMenu); the tap it was
    // then edits nothing. The gesture handles the lifting of a pen that was not held.
    const WindowHandle self = window;
    // The gesture may run other messages while the pen is held, so s is touched afterwards only if
    // the window still has this same state.
    if (recognizeGesture({self, p, rg::NotifyParent}) == gn::ContextMenu &&
        stateOf<TreeViewState>(self) == &s) {
        s.tappedSelected = nullptr;
        s.pendingEdit = nullptr;
        LabelEdit::stopTimer(self);
    }
}

void TreeViewControl::penMove(Point p, bool penIsDown) {
    // A drag begins only when the pen has moved more than scaled(5) on either axis from the press;
    // clearing dragFrom sends BeginDrag once per press.
    if (s.dragFrom && penIsDown && !(style & tv::style::DisableDragDrop) &&
        (std::abs(p.x - s.dragStart.x) > scaled(5) || std::abs(p.y - s.dragStart.y) > scaled(5))) {
        // The item is being dragged: the parent runs the drag, and the tap edits nothing.
        tv::TreeNotify notice;
        notice.itemNew = describe(std::exchange(s.dragFrom, nullptr));
        notice.dragPoint = s.dragStart;
        s.tappedSelected = nullptr;
        notify(tv::tvn::BeginDrag, &notice);
        return;
    }
    if (!s.thumb.active)
        return;
    const ScrollBarKind kind =
        s.thumb.vertical ? ScrollBarKind::Vertical : ScrollBarKind::Horizontal;
    // Maps the pen point to a scroll position: rows for the vertical bar, pixels for the
    // horizontal one.
    const int pos = s.thumb.positionAt(p, scrollBarRect(kind), scrollModel(kind));
    if (s.thumb.vertical)
        scrollToRow(pos);
    else
        scrollToX(pos);
}

void TreeViewControl::penUp(Point p) {
    // Lifting the pen after a thumb drag ends it without a Click.
    if (s.thumb.active) {
        s.thumb.active = false;
        releaseCapture();
        return;
    }
    s.dragFrom = nullptr;
    // The second-tap candidate is used up by every lift, whether or not it leads to an edit.
    TreeNode* tapped = std::exchange(s.tappedSelected, nullptr);
    const tv::HitTestInfo hit = hitTest(p);
    if (hit.flags & (tv::tvht::OnItem | tv::tvht::OnItemButton))
        notifyCode(nm::Click);
    // A second tap on the label of the selected item edits it, once it is clear that the tap
    // does not begin a double tap.
    if (tapped && hit.item == tapped->handle && (hit.flags & tv::tvht::OnItemLabel)) {
        // Nothing is edited yet: doubleTap clears pendingEdit and stops the timer if the tap turns
        // into a double tap.
        s.pendingEdit = tapped;
        LabelEdit::startTimer(window);
    }
}

void TreeViewControl::editTimerFired() {
    // Stopped first so the timer fires once per pending edit.
    LabelEdit::stopTimer(window);
    if (TreeNode* node = std::exchange(s.pendingEdit, nullptr))
        editLabel(node);
}

void TreeViewControl::doubleTap(Point p) {
    const tv::HitTestInfo hit = hitTest(p);
    TreeNode* node = s.model.find(hit.item);
    // A double tap cancels any edit pending from its first tap.
    s.tappedSelected = nullptr;
    s.pendingEdit = nullptr;
    LabelEdit::stopTimer(window);
    if (!node)
        return;
    if (hit.flags & tv::tvht::OnItemButton) {
        expand(node, tv::tve::Toggle);
        return;
    }
    if (!(hit.flags & tv::tvht::OnItem))
        return;
    select(node, tv::tvc::ByMouse);
    // The handle is kept because the DoubleClick notification may delete the node; a nonzero
    // answer suppresses the toggle.
    const tv::TreeItem handle = node->handle;
    if (notifyCode(nm::DoubleClick) == 0)
        expand(s.model.find(handle), tv::tve::Toggle);
}

void TreeViewControl::keyDown(std::uint32_t key) {
    tv::KeyDownNotify notice;
    notice.key = static_cast<std::uint16_t>(key);
    // The parent hears every key before the tree view acts on it.
    notify(tv::tvn::KeyDown, &notice);
    TreeModel& model = s.model;
    TreeNode* caret = s.caret;
    // With no caret, the movement keys select the first row shown, or the model's first row when
    // nothing is shown.
    if (!caret) {
        if (TreeNode* first = s.top ? s.top : model.firstRow();
            first && (key == vk::Up || key == vk::Down || key == vk::Home || key == vk::End))
            select(first, tv::tvc::ByKeyboard);
        return;
    }
    // Steps at most |rows| rows and stops at either end, so paging near the end lands on the last
    // row.
    auto moveRows = [&](int rows) {
        TreeNode* node = caret;
        for (int i = 0; i < std::abs(rows); ++i) {
            TreeNode* next = rows < 0 ? model.previousRow(node) : model.nextRow(node);
            if (!next)
                break;
            node = next;
        }
        select(node, tv::tvc::ByKeyboard);
    };
    switch (key) {
        case vk::Up:
            moveRows(-1);
            break;
        case vk::Down:
            moveRows(1);
            break;
        case vk::Prior:
            // A page keeps one row of overlap, but still moves at least 1 row: with 10 whole rows
            // it moves 9, with 1 it moves 1.
            moveRows(-std::max(1, rowsPerPage() - 1));
            break;
        case vk::Next:
            moveRows(std::max(1, rowsPerPage() - 1));
            break;
        case vk::Home:
            select(model.firstRow(), tv::tvc::ByKeyboard);
            break;
        case vk::End:
            select(model.lastRow(), tv::tvc::ByKeyboard);
            break;
        case vk::Left:
            // Left collapses an expanded item, otherwise moves to its parent; top-level items have
            // the model root as parent and stay put.
            if (caret->expanded())
                expand(caret, tv::tve::Collapse);
            else if (caret->parent != model.root())
                select(caret->parent, tv::tvc::ByKeyboard);
            break;
        case vk::Right:
            // Right expands a collapsed item, otherwise moves to its first child.
            if (!caret->expanded())
                expand(caret, tv::tve::Expand);
            else if (!caret->children.empty())
                select(caret->children.front(), tv::tvc::ByKeyboard);
            break;
        case vk::Add:
            expand(caret, tv::tve::Expand);
            break;
        case vk::Subtract:
            expand(caret, tv::tve::Collapse);
            break;
        case vk::Multiply:
            expandAll(*this, caret);
            break;
        case vk::Return:
            notifyCode(nm::Return);
            break;
        case vk::F2:
            if (style & tv::style::EditLabels)
                editLabel(caret);
            break;
        default:
            break;
    }
}

WindowHandle TreeViewControl::editLabel(TreeNode* node) {
    // An edit already open is ended and its text kept before another starts.
    if (s.editing)
        endLabelEdit(true);
    if (!node || !ensureVisible(node))
        return kNoWindow;
    WString text = textOf(node);
    tv::DispInfoNotify info;
    info.item = describe(node);
    info.item.mask |= tv::tvif::Text;
    info.item.text = text.data();
    // Room for the text and its terminator.
    info.item.textMax = static_cast<int>(text.size() + 1);
    // A nonzero answer vetoes the edit, as does the parent deleting the item during the
    // notification.
    if (notify(tv::tvn::BeginLabelEdit, &info) != 0 || !s.model.find(info.item.item))
        return kNoWindow;
    const Rect view = viewRect();
    Rect rect = labelRect(node, rowTop(node));
    rect.left -= 1;
    // The box spans the label plus scaled(20), at least scaled(60), clipped to the view: label
    // 40..70 with scale 1 gives left 39 and right max(90, 99) = 99.
    rect.right = std::min(view.right, std::max(rect.right + scaled(20), rect.left + scaled(60)));
    // Set before the box opens and cleared again if it fails, so s.editing is non-null only while
    // a box exists.
    s.editing = node;
    const WindowHandle box = s.labelEdit.open(window, rect, text, s.font,
                                              labelEditBoxProc<TreeViewState, TreeViewControl>);
    if (box == kNoWindow) {
        s.editing = nullptr;
        return kNoWindow;
    }
    changed();
    return box;
}

void TreeViewControl::endLabelEdit(bool keep) {
    // Cleared first, so a call made while this one runs finds no node and only ends the box.
    TreeNode* node = std::exchange(s.editing, nullptr);
    LabelEdit::Ended ended = s.labelEdit.end();
    if (!node)
        return;
    WString& text = ended.text;
    tv::DispInfoNotify info;
    info.item = describe(node);
    info.item.mask |= tv::tvif::Text;
    // A null text tells the parent the edit was cancelled.
    info.item.text = keep ? text.data() : nullptr;
    info.item.textMax = static_cast<int>(text.size() + 1);
    // The parent answers while the box still shows over the label.
    const LResult accepted = notify(tv::tvn::EndLabelEdit, &info);
    // The text is stored only when kept and accepted, when the item is still the same node, and
    // when the node keeps its own text rather than asking the parent.
    if (keep && accepted != 0 && s.model.find(info.item.item) == node && !node->textCallback)
        node->text = text;
    LabelEdit::close(window, ended);
    changed();
}

}  // namespace zavro::ui::detail
