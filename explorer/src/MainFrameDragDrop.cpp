// The main frame's drag and drop: the selected list items (with the list in drag mode) or a tree
// node are carried with the pen over the tree and the list, and dropped on a folder: the recycle
// bin deletes, any other folder asks whether to copy or move.

#include <algorithm>

#include "ExplorerIds.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "core/FileOperationObject.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Utf.h"
#include "platform/ui/Beep.h"
#include "platform/ui/FloatingPicture.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"
#include "support/LanguageModule.h"

namespace zavro::explorer {

namespace lv = ui::listview;
namespace tv = ui::treeview;

namespace {

// Carries items with the pen between the tree and the list and drops them on a folder. beginDrag
// keeps full-path copies of the sources in m_drag and captures the pen. dragOver, which needs
// m_drag to be set, moves the floating picture, drop-highlights the tree node or the list folder
// row under the pen, restarts the expand timer and scrolls the tree, and onDragTimer expands the
// held node. drop takes the sources, ends the drag through endDrag, which clears the highlights,
// timer and capture, and then either moves the items to the recycle bin or asks copy or move from
// a pop-up and calls runItemCommand.
constexpr int kImageMaxWidth = 200;
constexpr ui::Point kImageOffset{-12, -12};  // the picture sits below and right of the pen

// A label of what is dragged: the first name, and how many more.
ui::Bitmap dragPicture(std::span<const core::ItemPtr> items) {
    // Needs at least one item, because front() is read; beginDrag only calls it with a non-empty
    // source list. For three items whose first is a.txt, the label is "a.txt (+2)".
    WString label = itemText(items.front().get(), shell::itemText::NameWithExtension);
    if (items.size() > 1)
        label += u" (+" + text::fromUtf8(std::to_string(items.size() - 1)) + u")";
    return ui::labelPicture(label, kImageMaxWidth);
}

}  // namespace

// Ignored while busy, during another drag, or with no items. An item whose folder cannot make a
// full-path copy is skipped, and if none survive no drag starts and m_drag stays empty.
void MainFrame::beginDrag(std::vector<Pidl*> items, bool fromTree) {
    if (isBusy() || m_drag || items.empty())
        return;
    auto drag = std::make_unique<DragState>();
    drag->fromTree = fromTree;
    for (Pidl* item : items) {
        Pidl* copy = nullptr;
        if (item->folder && item->folder->MakeFullPathItem(item, &copy) == 0 && copy)
            drag->sources.emplace_back(copy);
    }
    if (drag->sources.empty())
        return;
    drag->image.emplace(dragPicture(drag->sources), kImageOffset);
    m_drag = std::move(drag);
    ui::beep();
    // Capture sends pen messages to the main window wherever the pen goes during the drag.
    ui::setCapture(m_window);
}

void MainFrame::endDrag() {
    if (!m_drag)
        return;
    // Called while m_drag is still set, so showDropRow(-1) skips the clearing when no row was
    // highlighted. The state is reset only at the very end.
    ui::killTimer(m_window, timer::DragExpand);
    ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::DropHilite, 0);
    showDropRow(-1);
    if (ui::getCapture() == m_window)
        ui::releaseCapture();
    m_drag.reset();
}

// Does nothing when the row is already the highlighted one. Otherwise it clears the drop highlight
// on every row and then sets it on row, where -1 means none, and records the row as hoverRow.
void MainFrame::showDropRow(int row) {
    if (m_drag && m_drag->hoverRow == row)
        return;
    lv::Item state;
    state.stateMask = lv::lvis::DropHilited;
    ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(-1),
                    reinterpret_cast<ui::LParam>(&state));
    if (row >= 0) {
        state.state = lv::lvis::DropHilited;
        ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(row),
                        reinterpret_cast<ui::LParam>(&state));
    }
    if (m_drag)
        m_drag->hoverRow = row;
}

// Without the split layout the tree is not considered, and a point outside the tree's client area
// finds no node.
tv::TreeItem MainFrame::treeNodeAt(ui::Point screenPoint) const {
    if (!m_layout.split)
        return tv::kNoItem;
    const ui::Point client = ui::screenToClient(m_treeWindow, screenPoint);
    if (!ui::clientRect(m_treeWindow).contains(client))
        return tv::kNoItem;
    tv::HitTestInfo hit;
    hit.point = client;
    return static_cast<tv::TreeItem>(
        ui::sendMessage(m_treeWindow, tv::msg::HitTest, 0, reinterpret_cast<ui::LParam>(&hit)));
}

// Gives -1 outside the list's client area, and also when the hit test does not land on an item.
int MainFrame::listRowAt(ui::Point screenPoint) const {
    const ui::Point client = ui::screenToClient(m_listWindow, screenPoint);
    if (!ui::clientRect(m_listWindow).contains(client))
        return -1;
    lv::HitTestInfo hit;
    hit.point = client;
    const auto row = static_cast<int>(
        ui::sendMessage(m_listWindow, lv::msg::HitTest, 0, reinterpret_cast<ui::LParam>(&hit)));
    return (hit.flags & lv::lvht::OnItem) ? row : -1;
}

// The node's lParam holds its Pidl. A missing node or a failed GetItem gives nullptr.
Pidl* MainFrame::nodeItem(tv::TreeItem node) const {
    tv::Item item;
    item.mask = tv::tvif::Param;
    item.item = node;
    if (node == tv::kNoItem ||
        !ui::sendMessage(m_treeWindow, tv::msg::GetItem, 0, reinterpret_cast<ui::LParam>(&item)))
        return nullptr;
    return reinterpret_cast<Pidl*>(item.lParam);
}

void MainFrame::dragOver(ui::Point screenPoint) {
    m_drag->image->moveTo(screenPoint);
    const tv::TreeItem node = treeNodeAt(screenPoint);
    // Highlight and timer change only when the node under the pen changes, so the node must stay
    // under it for kDragExpandMs to open.
    if (node != m_drag->hoverNode) {
        m_drag->hoverNode = node;
        ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::DropHilite,
                        static_cast<ui::LParam>(node));
        // A node held under the pen opens, so the drop can go deeper.
        ui::killTimer(m_window, timer::DragExpand);
        if (node != tv::kNoItem)
            ui::setTimer(m_window, timer::DragExpand, timer::kDragExpandMs);
    }
    if (node != tv::kNoItem)
        scrollTreeTowards(node);
    // A tree node takes precedence; the list is hit-tested only when the pen is over no node.
    const int row = node == tv::kNoItem ? listRowAt(screenPoint) : -1;
    const Pidl* item = row >= 0 ? m_list->GetItem(row) : nullptr;
    // Only directory and archive rows are highlighted as drop targets.
    showDropRow(item && (item->attributes & (fs::attr::Directory | pidl::ArchiveItem)) ? row : -1);
}

void MainFrame::scrollTreeTowards(tv::TreeItem node) {
    // The pen on an edge node brings the hidden neighbour into view, one node per pause, so the
    // tree scrolls at a pace the eye can follow.
    const std::uint32_t now = ui::tickCount();
    // The first call scrolls right away. Unsigned subtraction keeps the pause check right across
    // tick wrap-around: with the last scroll at 1000 and now 1100, it returns whenever the pause
    // is longer than 100.
    if (m_drag->lastTreeScroll && now - *m_drag->lastTreeScroll < timer::kDragScrollPauseMs)
        return;
    const ui::Rect client = ui::clientRect(m_treeWindow);
    // The previous neighbour is checked first, and at most one scroll happens per call.
    for (const std::uint32_t relation : {tv::tvgn::PreviousVisible, tv::tvgn::NextVisible}) {
        const auto neighbour = static_cast<tv::TreeItem>(ui::sendMessage(
            m_treeWindow, tv::msg::GetNextItem, relation, static_cast<ui::LParam>(node)));
        if (neighbour == tv::kNoItem)
            continue;
        ui::Rect rect = tv::itemRectQuery(neighbour);
        const bool placed = ui::sendMessage(m_treeWindow, tv::msg::GetItemRect, 0,
                                            reinterpret_cast<ui::LParam>(&rect)) != 0;
        // A neighbour lying wholly inside the client area needs no scrolling.
        if (placed && rect.top >= client.top && rect.bottom <= client.bottom)
            continue;
        ui::sendMessage(m_treeWindow, tv::msg::EnsureVisible, 0, static_cast<ui::LParam>(neighbour));
        m_drag->lastTreeScroll = now;
        return;
    }
}

void MainFrame::onDragTimer() {
    // Killing the timer makes the expansion happen once per hover.
    ui::killTimer(m_window, timer::DragExpand);
    if (m_drag && m_drag->hoverNode != tv::kNoItem)
        ui::sendMessage(m_treeWindow, tv::msg::Expand, tv::tve::Expand,
                        static_cast<ui::LParam>(m_drag->hoverNode));
}

void MainFrame::drop(ui::Point screenPoint) {
    const tv::TreeItem node = treeNodeAt(screenPoint);
    const int row = node == tv::kNoItem ? listRowAt(screenPoint) : -1;
    // A tree node's item wins; otherwise the item at the list row is used.
    Pidl* target = node != tv::kNoItem ? nodeItem(node) : m_list->GetItem(row);
    // The sources are moved out before endDrag resets m_drag, which would otherwise take them with
    // it.
    std::vector<core::ItemPtr> sources = std::move(m_drag->sources);
    endDrag();
    // Starts as Folder, so a target without a folder object counts as a folder.
    std::uint32_t can = shell::can::Folder;
    if (target && target->folder) {
        const Pidl* asked[] = {target};
        target->folder->GetCapabilities(1, asked, &can);
    }
    const bool bin = target && (target->kind & pidl::RecycleBinRoot);
    // The recycle bin is accepted whatever its capabilities; any other target must report Folder,
    // otherwise a beep ends the drop.
    if (!target || (!bin && !(can & shell::can::Folder))) {
        ui::beep();
        return;
    }
    // The target keeps a copy of its own too, unless it is a root, which lives as long as the
    // window: the views may be refilled while the menu is open.
    core::ItemPtr targetCopy;
    if (!(target->kind & (pidl::Root | pidl::RecycleBinRoot))) {
        Pidl* copy = nullptr;
        if (target->folder->MakeFullPathItem(target, &copy) == 0 && copy)
            targetCopy.reset(copy);
    }
    const WString targetPath = itemText(target, shell::itemText::FullPath);
    // A source whose full path equals the target's is dropped from the list, so an item is never
    // dropped onto itself.
    std::erase_if(sources, [&](const core::ItemPtr& source) {
        return itemText(source.get(), shell::itemText::FullPath) == targetPath;
    });
    // The tree node becomes the caret even when no source is left.
    if (node != tv::kNoItem)
        ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::Caret,
                        static_cast<ui::LParam>(node));
    if (sources.empty())
        return;
    ui::beep();
    Pidl* destination = targetCopy ? targetCopy.get() : target;
    std::vector<Pidl*> items;
    for (const core::ItemPtr& source : sources)
        items.push_back(source.get());
    // Dropping on the bin moves the items without asking.
    if (bin) {
        runItemCommand(core::command::Move, items, destination);
        return;
    }
    const ui::MenuHandle menu = ui::loadMenu(support::textModule(), menus::DropChoice);
    const int chosen =
        ui::trackPopupMenu(ui::subMenu(menu, 0), ui::tpm::ReturnCmd, screenPoint, m_window);
    ui::destroyMenu(menu);
    // Any other result, including 0 when the menu is dismissed, does nothing.
    if (chosen == command::DropCopy || chosen == command::DropMove)
        runItemCommand(chosen == command::DropCopy ? core::command::Copy : core::command::Move,
                       items, destination);
}

}  // namespace zavro::explorer
