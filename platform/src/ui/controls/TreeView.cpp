/*
 * Implements a tree view window over a TreeModel. TreeViewControl is a wrapper built for each
 * message around the window and its TreeViewState, and it does the work the procedure dispatches.
 * Expanding, selecting and deleting notify the parent, which may veto. Since the parent may also
 * delete items while it is being told, nodes are found again by handle afterwards. Items may leave
 * their text, images or child count to the parent through GetDispInfo, and an answer flagged
 * DiSetItem is stored so that the parent is not asked again. State pointers to removed nodes are
 * cleared as each node goes.
 */
#include <algorithm>
#include <array>

#include "ControlSupport.h"
#include "TreeViewControl.h"

namespace zavro::ui::detail {

namespace tv = treeview;
using tv::TreeItem;

namespace {

// The buffer offered to the parent for a text asked through tvn::GetDispInfo.
constexpr int kDispTextMax = 260;

std::uint32_t styleOf(WindowHandle w) {
    return static_cast<std::uint32_t>(getWindowLong(w, wl::Style));
}

}  // namespace

TreeViewControl::TreeViewControl(WindowHandle w, TreeViewState& state)
    : window(w), s(state), style(styleOf(w)) {}

LResult TreeViewControl::notify(std::uint32_t code, void* record) const {
    return sendNotify(window, code, *static_cast<NotifyHeader*>(record));
}

LResult TreeViewControl::notifyCode(std::uint32_t code) const {
    NotifyHeader header;
    return notify(code, &header);
}

// A null node gives an empty item, which the notices use for "no item".
tv::Item TreeViewControl::describe(const TreeNode* node) const {
    tv::Item item;
    if (!node)
        return item;
    item.mask = tv::tvif::Handle | tv::tvif::State | tv::tvif::Param;
    item.item = node->handle;
    item.state = node->state;
    item.stateMask = 0xFFFF;
    item.lParam = node->lParam;
    return item;
}

// Callback text is asked of the parent on each call, with a kDispTextMax buffer offered; a null or
// callback-marker answer gives empty text.
WString TreeViewControl::textOf(TreeNode* node) const {
    if (!node->textCallback)
        return node->text;
    std::array<char16_t, kDispTextMax> buffer{};
    tv::DispInfoNotify info;
    info.item = describe(node);
    info.item.mask = tv::tvif::Text | tv::tvif::Handle | tv::tvif::Param | tv::tvif::State;
    info.item.text = buffer.data();
    info.item.textMax = kDispTextMax;
    notify(tv::tvn::GetDispInfo, &info);
    if (!info.item.text || info.item.text == tv::kTextCallback)
        return {};
    // The parent may answer with a pointer of its own; a buffer answer is cut at its end.
    const std::size_t limit = info.item.text == buffer.data() ? buffer.size() : 0x7FFFFFFF;
    std::size_t length = 0;
    while (length < limit && info.item.text[length] != 0)
        ++length;
    WString text(info.item.text, length);
    // DiSetItem keeps the answer and turns the callback off, so later calls return the stored
    // text.
    if (info.item.mask & tv::tvif::DiSetItem) {
        node->text = text;
        node->textCallback = false;
    }
    return text;
}

// A reference to the field that holds the callback marker, so a DiSetItem answer replaces the
// marker in place.
int TreeViewControl::imageOf(TreeNode* node, bool selected) const {
    int& image = selected ? node->selectedImage : node->image;
    if (image != tv::kImageCallback)
        return image;
    tv::DispInfoNotify info;
    info.item = describe(node);
    info.item.mask |= selected ? tv::tvif::SelectedImage : tv::tvif::Image;
    notify(tv::tvn::GetDispInfo, &info);
    const int answer = selected ? info.item.selectedImage : info.item.image;
    if (info.item.mask & tv::tvif::DiSetItem)
        image = answer;
    return answer;
}

// An unset count follows the actual children, and a fixed count, or any real children, decides
// directly. The callback marker asks the parent and stores 1 or 0 on DiSetItem.
bool TreeViewControl::hasChildren(TreeNode* node) const {
    if (node->childrenCount == kChildrenFromItems)
        return !node->children.empty();
    if (node->childrenCount != tv::kChildrenCallback)
        return node->childrenCount != 0 || !node->children.empty();
    if (!node->children.empty())
        return true;
    tv::DispInfoNotify info;
    info.item = describe(node);
    info.item.mask |= tv::tvif::Children;
    info.item.children = 0;
    notify(tv::tvn::GetDispInfo, &info);
    if (info.item.mask & tv::tvif::DiSetItem)
        node->childrenCount = info.item.children != 0 ? 1 : 0;
    return info.item.children != 0;
}

void TreeViewControl::changed() const {
    invalidateRect(window, nullptr, true);
}

// Only the Toggle bits of action matter, and Toggle becomes the opposite of the current state. An
// action already in effect, expanding an item with no children, the root, or any call during
// destruction returns false without notifying.
bool TreeViewControl::expand(TreeNode* node, std::uint32_t action) {
    if (!node || node == s.model.root() || s.destroying)
        return false;
    std::uint32_t what = action & tv::tve::Toggle;
    if (what == tv::tve::Toggle)
        what = node->expanded() ? tv::tve::Collapse : tv::tve::Expand;
    if (what == 0 || (what == tv::tve::Expand) == node->expanded())
        return false;
    if (what == tv::tve::Expand && !hasChildren(node))
        return false;
    tv::TreeNotify notice;
    notice.action = what;
    notice.itemNew = describe(node);
    if (notify(tv::tvn::ItemExpanding, &notice) != 0)
        return false;
    // The parent may have deleted the node, or the whole tree, while it was asked.
    if (!s.model.find(notice.itemNew.item))
        return false;
    if (what == tv::tve::Expand) {
        if (node->children.empty()) {
            // Nothing came: the item has no button any more.
            if (node->childrenCount != tv::kChildrenCallback)
                node->childrenCount = 0;
            // ExpandedOnce is set even when nothing came.
            node->state |= tv::tvis::ExpandedOnce;
            changed();
            return false;
        }
        s.model.setExpanded(node, true);
        node->state |= tv::tvis::ExpandedOnce;
    } else {
        s.model.setExpanded(node, false);
        // A selection or top row inside the closed branch moves up to the branch.
        for (TreeNode* p = s.caret ? s.caret->parent : nullptr; p; p = p->parent) {
            if (p == node) {
                select(node, tv::tvc::Unknown);
                break;
            }
        }
        // The top row is moved to the collapsed node directly, with no notification.
        for (TreeNode* p = s.top ? s.top->parent : nullptr; p; p = p->parent) {
            if (p == node)
                s.top = node;
        }
        // Children are deleted from the last one, each with its DeleteItem notice.
        if (action & tv::tve::CollapseReset) {
            while (!node->children.empty())
                deleteNode(node->children.back());
            node->state &= ~tv::tvis::ExpandedOnce;
        }
    }
    // The row count changed, so the top row is clamped again.
    scrollToRow(topRow());
    changed();
    // Described again so that ItemExpanded carries the new expanded state.
    notice.itemNew = describe(node);
    notify(tv::tvn::ItemExpanded, &notice);
    return true;
}

// Selecting the root clears the selection. Selecting the current caret only scrolls it into view
// and sends no notices.
bool TreeViewControl::select(TreeNode* node, std::uint32_t cause) {
    if (node == s.model.root())
        node = nullptr;
    if (node == s.caret) {
        if (node)
            ensureVisible(node);
        return true;
    }
    tv::TreeNotify notice;
    notice.action = cause;
    notice.itemOld = describe(s.caret);
    notice.itemNew = describe(node);
    if (notify(tv::tvn::SelChanging, &notice) != 0)
        return false;
    // The parent may delete the item while it handles SelChanging, so the item is found again by
    // the handle in the notice.
    if (node && !s.model.find(notice.itemNew.item))
        return false;
    if (TreeNode* old = s.caret) {
        old->state &= ~tv::tvis::Selected;
        // Described again after Selected is cleared, so SelChanged sees the old item's new state.
        notice.itemOld = describe(old);
    }
    s.caret = node;
    if (node) {
        node->state |= tv::tvis::Selected;
        // Showing it may expand its branch, and the parent may delete it meanwhile.
        const tv::TreeItem handle = node->handle;
        if (!ensureVisible(node) && s.model.find(handle) != node)
            return false;
    }
    changed();
    notice.itemNew = describe(node);
    notify(tv::tvn::SelChanged, &notice);
    return true;
}

// Expands the collapsed ancestors from the outermost in, each through expand, so the parent is
// notified and may veto. It then scrolls as little as needed: with top 10 and 5 rows per page, row
// 17 gives a top of 17-5+1 = 13.
bool TreeViewControl::ensureVisible(TreeNode* node) {
    // By handle: the parent may delete items while it is told of each expansion.
    const tv::TreeItem handle = node->handle;
    std::vector<tv::TreeItem> closed;
    for (TreeNode* p = node->parent; p && p != s.model.root(); p = p->parent) {
        if (!p->expanded())
            closed.push_back(p->handle);
    }
    for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
        TreeNode* ancestor = s.model.find(*it);
        if (!ancestor || (!ancestor->expanded() && !expand(ancestor, tv::tve::Expand)))
            return false;
    }
    if (s.model.find(handle) != node)
        return false;
    const int row = s.model.rowOf(node);
    const int top = topRow();
    const int page = std::max(1, rowsPerPage());
    if (row < top)
        scrollToRow(row);
    else if (row >= top + page)
        scrollToRow(row - page + 1);
    return true;
}

// Keeps the last page full: with 30 rows and 10 per page the top ranges over 0..20. The top-row
// cache of row, node and generation is refreshed only when the top node changes.
void TreeViewControl::scrollToRow(int row) {
    const int rows = s.model.rowCount();
    row = std::clamp(row, 0, std::max(0, rows - rowsPerPage()));
    TreeNode* top = nodeAtRow(row);
    if (top != s.top) {
        s.top = top;
        s.topRow = row;
        s.topRowNode = top;
        s.topRowGeneration = s.model.generation();
        changed();
    }
}

// The offset ranges from 0 to the amount by which the content is wider than the view.
void TreeViewControl::scrollToX(int x) {
    const int widest = std::max(0, s.contentWidth - viewRect().width());
    x = std::clamp(x, 0, widest);
    if (x != s.scrollX) {
        s.scrollX = x;
        changed();
    }
}

// Moves the DropHilited bit from the old target to the new one; a null node clears it.
void TreeViewControl::setDropTarget(TreeNode* node) {
    if (node == s.dropTarget)
        return;
    if (s.dropTarget)
        s.dropTarget->state &= ~tv::tvis::DropHilited;
    s.dropTarget = node;
    if (node)
        node->state |= tv::tvis::DropHilited;
    changed();
}

// Deleting the root empties the tree and clears the caret, drop target and top all at once.
void TreeViewControl::deleteNode(TreeNode* node) {
    if (node == s.model.root()) {
        s.caret = s.dropTarget = s.top = nullptr;
    } else {
        // The selection leaves a deleted branch for a neighbour, as a user would expect.
        bool caretInside = false;
        for (TreeNode* p = s.caret; p; p = p->parent)
            caretInside = caretInside || p == node;
        // The replacement is the next sibling, else the previous one, else the parent unless that
        // is the hidden root. The old caret is dropped without a SelChanging notice, and then
        // select notifies for the new one.
        if (caretInside && !s.destroying) {
            TreeNode* next = s.model.nextSibling(node);
            if (!next)
                next = s.model.previousSibling(node);
            if (!next && node->parent != s.model.root())
                next = node->parent;
            if (s.caret)
                s.caret->state &= ~tv::tvis::Selected;
            s.caret = nullptr;
            if (next)
                select(next, tv::tvc::Unknown);
        }
        bool topInside = false;
        for (TreeNode* p = s.top; p; p = p->parent)
            topInside = topInside || p == node;
        if (topInside) {
            TreeNode* previous = s.model.previousRow(node);
            s.top = previous ? previous : nullptr;
        }
    }
    // An edit open on the node or on a descendant is ended before the nodes go.
    if (s.editing) {
        for (TreeNode* p = s.editing; p; p = p->parent) {
            if (p == node) {
                endLabelEdit(false);
                break;
            }
        }
    }
    // Runs for each removed node, children first. It clears every state pointer to the node and
    // sends DeleteItem while the node's handle and lParam can still be read.
    s.model.remove(node, [this](TreeNode* gone) {
        if (gone == s.model.root())
            return;
        if (gone == s.caret)
            s.caret = nullptr;
        if (gone == s.dropTarget)
            s.dropTarget = nullptr;
        if (gone == s.top)
            s.top = nullptr;
        if (gone == s.tappedSelected)
            s.tappedSelected = nullptr;
        if (gone == s.pendingEdit)
            s.pendingEdit = nullptr;
        if (gone == s.dragFrom)
            s.dragFrom = nullptr;
        tv::TreeNotify notice;
        notice.itemOld = describe(gone);
        notify(tv::tvn::DeleteItem, &notice);
    });
    // If the top row went, the view restarts at the first row. Re-clamping and repainting are
    // skipped during destruction.
    if (!s.top)
        s.top = s.model.firstRow();
    if (!s.destroying) {
        scrollToRow(topRow());
        changed();
    }
}

namespace {

LResult handleFromNode(const TreeNode* node) {
    return node ? static_cast<LResult>(node->handle) : 0;
}

TreeItem itemFromLParam(LParam lParam) {
    return static_cast<TreeItem>(lParam);
}

ImageList& imageListOf(TreeViewState& s, WParam which) {
    return which == tv::tvsil::State ? s.stateImages : s.normalImages;
}

// Without state, every message goes to the default procedure; font messages go to the shared
// helper before the switch.
LResult treeViewProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    if (message == msg::Create) {
        setWindowState(w, std::make_unique<TreeViewState>());
        return 0;
    }
    auto* state = stateOf<TreeViewState>(w);
    if (!state)
        return defWindowProc(w, message, wParam, lParam);
    TreeViewControl c(w, *state);
    auto& s = *state;
    LResult result = 0;
    if (handleFontMessage(s.font, w, message, wParam, lParam, result))
        return result;
    switch (message) {
        // destroying is set first, so the deletions below send DeleteItem for each item but skip
        // reselection and repainting.
        case msg::Destroy:
            s.destroying = true;
            if (isWindow(s.labelEdit.box()))
                destroyWindow(s.labelEdit.box());
            s.labelEdit.drop();
            s.editing = nullptr;
            c.deleteNode(s.model.root());
            return 0;
        case msg::Paint:
            c.paint();
            return 0;
        case msg::EraseBackground:
            return 1;
        case msg::Size:
            c.scrollToRow(c.topRow());
            c.scrollToX(s.scrollX);
            c.changed();
            return 0;
        case msg::GetDialogCode:
            return dlgc::WantArrows | dlgc::WantChars;
        case msg::SetFocus:
        case msg::KillFocus:
            c.changed();
            c.notifyCode(message == msg::SetFocus ? nm::SetFocus : nm::KillFocus);
            return 0;
        case msg::LButtonDown:
            c.penDown(pointFromLParam(lParam));
            return 0;
        case msg::MouseMove:
            c.penMove(pointFromLParam(lParam), (wParam & mk::LButton) != 0);
            return 0;
        case msg::LButtonUp:
            c.penUp(pointFromLParam(lParam));
            return 0;
        case msg::LButtonDoubleClick:
            c.doubleTap(pointFromLParam(lParam));
            return 0;
        case msg::CaptureChanged:
            s.thumb.active = false;
            return 0;
        case msg::Timer:
            if (LabelEdit::isTimer(wParam))
                c.editTimerFired();
            return 0;
        case msg::KeyDown:
            c.keyDown(static_cast<std::uint32_t>(wParam));
            return 0;
        case msg::Char:
            return 0;
        case msg::VScroll:
        case msg::HScroll:
            c.scroll(message == msg::VScroll ? ScrollBarKind::Vertical : ScrollBarKind::Horizontal,
                     loWord(wParam), static_cast<std::int16_t>(hiWord(wParam)));
            return 0;
        // Returns the new item's handle, or 0 when lParam is empty or insertItem gives no node.
        case tv::msg::InsertItem: {
            const auto* insert = fromLParam<const tv::InsertStruct>(lParam);
            return insert ? handleFromNode(c.insertItem(*insert)) : 0;
        }
        // kRoot or kNoItem deletes every item, and an unknown handle returns 0.
        case tv::msg::DeleteItem: {
            const TreeItem item = itemFromLParam(lParam);
            TreeNode* node =
                item == tv::kRoot || item == tv::kNoItem ? s.model.root() : s.model.find(item);
            if (!node)
                return 0;
            c.deleteNode(node);
            return 1;
        }
        case tv::msg::Expand:
            return c.expand(s.model.find(itemFromLParam(lParam)),
                            static_cast<std::uint32_t>(wParam))
                       ? 1
                       : 0;
        case tv::msg::GetItem:
        case tv::msg::SetItem: {
            auto* item = fromLParam<tv::Item>(lParam);
            if (!item)
                return 0;
            return (message == tv::msg::GetItem ? c.getItem(*item) : c.setItem(*item))
                       ? 1
                       : 0;
        }
        // wParam names the item and lParam masks the state bits returned.
        case tv::msg::GetItemState: {
            const TreeNode* node = s.model.find(static_cast<TreeItem>(wParam));
            return node ? static_cast<LResult>(node->state & static_cast<std::uint32_t>(lParam))
                        : 0;
        }
        case tv::msg::GetNextItem: {
            TreeNode* node = s.model.find(itemFromLParam(lParam));
            return handleFromNode(c.relatedItem(static_cast<std::uint32_t>(wParam), node));
        }
        // kNoItem with Caret or DropHilite clears that selection, and any other unknown handle
        // fails. FirstVisible expands the ancestors as needed and then makes the item the top row.
        case tv::msg::SelectItem: {
            const TreeItem item = itemFromLParam(lParam);
            TreeNode* node = s.model.find(item);
            if (!node && item != tv::kNoItem)
                return 0;
            switch (wParam) {
                case tv::tvgn::Caret:
                    return c.select(node, tv::tvc::Unknown) ? 1 : 0;
                case tv::tvgn::DropHilite:
                    c.setDropTarget(node);
                    return 1;
                case tv::tvgn::FirstVisible:
                    if (!node || !c.ensureVisible(node))
                        return 0;
                    c.scrollToRow(s.model.rowOf(node));
                    return 1;
                default:
                    return 0;
            }
        }
        case tv::msg::EnsureVisible: {
            TreeNode* node = s.model.find(itemFromLParam(lParam));
            return node && c.ensureVisible(node) ? 1 : 0;
        }
        case tv::msg::GetCount:
            return static_cast<LResult>(s.model.count());
        case tv::msg::GetVisibleCount:
            return c.rowsPerPage();
        case tv::msg::GetIndent:
            return c.indentWidth();
        case tv::msg::SetIndent:
            s.indent = std::max(0, static_cast<int>(wParam));
            c.changed();
            return 1;
        case tv::msg::GetItemHeight:
            return c.rowHeight();
        case tv::msg::SetItemHeight: {
            const int old = c.rowHeight();
            s.itemHeight = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (s.itemHeight < 0)
                s.itemHeight = 0;
            c.changed();
            return old;
        }
        case tv::msg::GetImageList:
            return static_cast<LResult>(imageListOf(s, wParam).handle());
        // Replaces the list chosen by wParam and returns the old handle; a zero lParam clears it.
        case tv::msg::SetImageList: {
            ImageList& list = imageListOf(s, wParam);
            const LResult old = static_cast<LResult>(list.handle());
            list =
                lParam ? ImageList::fromHandle(static_cast<ImageListHandle>(lParam)) : ImageList();
            c.changed();
            return old;
        }
        // The item to measure is read from the rect itself, and hidden items fail. A nonzero
        // wParam gives the label's rect; zero gives the full row across the view.
        case tv::msg::GetItemRect: {
            auto* rect = fromLParam<Rect>(lParam);
            if (!rect)
                return 0;
            TreeNode* node = s.model.find(tv::itemOfRectQuery(*rect));
            if (!node || !s.model.isShown(node))
                return 0;
            const int top = c.rowTop(node);
            *rect = wParam ? c.labelRect(node, top)
                           : Rect{0, top, c.viewRect().right, top + c.rowHeight()};
            return 1;
        }
        case tv::msg::HitTest: {
            auto* info = fromLParam<tv::HitTestInfo>(lParam);
            if (!info)
                return 0;
            const tv::HitTestInfo hit = c.hitTest(info->point);
            info->flags = hit.flags;
            info->item = hit.item;
            return static_cast<LResult>(hit.item);
        }
        // kRoot or kNoItem sorts the top-level items.
        case tv::msg::SortChildren: {
            TreeNode* node = s.model.findParent(itemFromLParam(lParam));
            if (!node)
                return 0;
            c.sortChildren(node, wParam != 0);
            return 1;
        }
        case tv::msg::EditLabel:
            return static_cast<LResult>(c.editLabel(s.model.find(itemFromLParam(lParam))));
        case tv::msg::EndEditLabelNow:
            if (!s.editing)
                return 0;
            c.endLabelEdit(wParam == 0);
            return 1;
        case tv::msg::GetEditControl:
            return static_cast<LResult>(s.labelEdit.box());
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

WindowProc treeViewWindowProc() {
    return treeViewProc;
}

}  // namespace zavro::ui::detail
