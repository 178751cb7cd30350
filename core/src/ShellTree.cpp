/*
 * Wraps a tree-view control for shell items. Create or Attach subclasses the window, stores this
 * object in its user data and routes messages through windowProc to handle. Each node's lParam
 * holds a Pidl that the tree owns, and the DeleteItem notice frees it. The parent passes the
 * control's notices to OnNotify: an expand fills the node, GetDispInfo answers whether a node
 * shows a button, selection changes are queued and posted back, and label edits go through
 * beginEdit and endEdit. Destroy tears down the window first and then deletes the object.
 */
#include "ShellTree.h"

#include <memory>

#include "ArchiveModule.h"
#include "core/ImageLists.h"
#include "core/ObjectPtr.h"
#include "platform/text/Case.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace zavro::core {

namespace tv = ui::treeview;

namespace {

// Posted to the tree window to tell the parent of a selection change after the control's own.
constexpr std::uint32_t kSelectionChangedPosted = ui::msg::App + 0x100;
// After a label edit starts, the node is shown again once the input panel has come up. The id
// stays clear of the control's own timers.
constexpr std::uintptr_t kEditTimer = 0x5E01;
// Milliseconds between the start of an edit and the scroll that brings the node back into view.
constexpr std::uint32_t kEditDelayMs = 50;
// Width and height, in pixels, of every image in the tree's list.
constexpr int kSmallIcon = 16;

}  // namespace

ZWindowHandle ShellTree::Create(std::uint32_t style, const ui::Rect* rect, ZWindowHandle parent,
                                int id) noexcept {
    // A null rect makes the tree fill its parent's client area.
    const ui::Rect area = rect ? *rect : ui::clientRect(parent);
    const ZWindowHandle window =
        ui::createWindow({tv::kClassName, u"", style, 0, area, parent, id});
    // If createWindow fails, Attach sees no window and returns kNoWindow.
    return Attach(window);
}

ZWindowHandle ShellTree::Attach(ZWindowHandle tree) noexcept {
    if (!ui::isWindow(tree))
        return ui::kNoWindow;
    m_window = tree;
    // m_window and the user-data pointer are set before subclassing, so the first message that
    // reaches windowProc finds this object and passes its window check.
    ui::setWindowLong(tree, ui::wl::UserData, reinterpret_cast<std::intptr_t>(this));
    // Messages that handle does not consume go to this old procedure.
    m_oldProc = ui::subclassWindow(tree, &ShellTree::windowProc);
    m_images = ui::ImageList::create({kSmallIcon, kSmallIcon});
    const auto handle = static_cast<ui::LParam>(m_images.handle());
    // Both the normal and the state images index this one list, so the strips that InsertRoot
    // appends can also be used as state images.
    ui::sendMessage(tree, tv::msg::SetImageList, tv::tvsil::Normal, handle);
    ui::sendMessage(tree, tv::msg::SetImageList, tv::tvsil::State, handle);
    return tree;
}

void ShellTree::ShowArchives(bool show, bool disable) noexcept {
    if (show)
        m_enumFlags |= shell::enumerate::ArchivesAsFolders;
    else
        m_enumFlags &= ~shell::enumerate::ArchivesAsFolders;
    // Only the flag changes here. Nodes that are already filled keep their children until they are
    // filled again.
    if (!show && disable)
        archiveModule().markNotInstalled();
}

int ShellTree::OnNotify(int, ui::NotifyHeader* header, ui::LResult* result) noexcept {
    // m_window is cleared while the Destroy message is handled, so notices that arrive after
    // teardown are ignored. Returning 0 tells the caller the notice was not handled.
    if (!header || header->from != m_window || m_window == ui::kNoWindow)
        return 0;
    ui::LResult answer = 0;
    switch (header->code) {
        case tv::tvn::ItemExpanding: {
            const auto& notice = *reinterpret_cast<tv::TreeNotify*>(header);
            // Only a real expand of a node that is not yet expanded fills it. m_destroying stops
            // fills while the Destroy message deletes every node.
            if (notice.action == tv::tve::Expand && !m_destroying &&
                !(stateOf(notice.itemNew.item) & tv::tvis::Expanded)) {
                expanding(notice.itemNew.item);
            }
            break;
        }
        case tv::tvn::GetDispInfo: {
            auto& info = *reinterpret_cast<tv::DispInfoNotify*>(header);
            Pidl* item = reinterpret_cast<Pidl*>(info.item.lParam);
            // New nodes carry kChildrenCallback, so the control asks here whether to draw a
            // button. childrenOf may run the has-children test or use a cached answer.
            if ((info.item.mask & tv::tvif::Children) && item)
                info.item.children = childrenOf(*item) ? 1 : 0;
            break;
        }
        case tv::tvn::SelChanged:
            // The notice is copied because the header only lives for this call. Posting lets the
            // control finish its own selection change before the parent hears of it. The deque
            // keeps several changes in order.
            m_selectionChanges.push_back(*reinterpret_cast<tv::TreeNotify*>(header));
            ui::postMessage(m_window, kSelectionChangedPosted);
            break;
        case tv::tvn::DeleteItem: {
            const auto& notice = *reinterpret_cast<tv::TreeNotify*>(header);
            Pidl* item = reinterpret_cast<Pidl*>(notice.itemOld.lParam);
            // The has-children cache is keyed by the parent's pointer. Dropping it when that item
            // is freed stops a later item at the same address from matching stale data.
            if (item == m_testParent) {
                m_testCopy.reset();
                m_testParent = nullptr;
            }
            // freeItem accepts a null lParam and also releases the item's folder.
            freeItem(item);
            break;
        }
        case tv::tvn::BeginLabelEdit:
            // beginEdit answers nonzero to cancel the edit.
            answer = beginEdit(*reinterpret_cast<tv::DispInfoNotify*>(header));
            break;
        case tv::tvn::EndLabelEdit:
            answer = endEdit(*reinterpret_cast<tv::DispInfoNotify*>(header));
            break;
        default:
            // Unknown codes leave *result untouched and report the notice as not handled.
            return 0;
    }
    if (result)
        *result = answer;
    return 1;
}

void ShellTree::Destroy() noexcept {
    if (ui::isWindow(m_window))
        ui::destroyWindow(m_window);
    // The window is destroyed while the object is still alive, so handle can clean up in the
    // Destroy message. Only then is the object deleted. The object must come from new, as
    // ZShellGetTreeView makes it, and must not be used after this call.
    std::unique_ptr<ShellTree> self(this);
}

tv::TreeItem ShellTree::InsertRoot(Pidl* root, std::uint32_t flags) noexcept {
    // The root is owned from the start, so every early return frees it. Ownership passes to
    // insertNode, which frees the root itself if the insert fails.
    ItemPtr owned(root);
    if (!root || !root->folder || !ui::isWindow(m_window))
        return tv::kNoItem;
    Pidl* items[] = {root};
    if (const auto lists = createItemObject<ZShellImageLists>(*root->folder, m_window, items,
                                                              shell::object::ImageLists)) {
        const ui::ImageList strip = ui::ImageList::fromHandle(lists->GetOverlayImages());
        const int base = m_images.count();
        // Each root appends its folder's strip to the end of the list. For example, if the list
        // holds 10 images and the strip holds 4, the strip takes indexes 10 to 13 and m_stripBase
        // becomes 10.
        for (int i = 0; strip.valid() && i < strip.count(); ++i)
            m_images.add(strip.image(i));
        m_stripBase = base;
        if (!m_extensionsPrepared)
            prepareExtensions(ui::ImageList::fromHandle(lists->GetSystemImages(1)));
    }
    // If no lists object was made, the root takes the base of the previous root, or 0. The value
    // is cut to 8 bits.
    root->iconBase = static_cast<std::uint8_t>(m_stripBase);
    // The button is left to the GetDispInfo callback.
    const TreeItem node = insertNode(tv::kRoot, tv::kLast, owned.release(), tv::kChildrenCallback);
    if (node == tv::kNoItem)
        return node;
    if (flags & shellTree::ExpandRoot)
        ui::sendMessage(m_window, tv::msg::Expand, tv::tve::Expand, static_cast<ui::LParam>(node));
    if (flags & shellTree::SelectRoot)
        ui::sendMessage(m_window, tv::msg::SelectItem, tv::tvgn::Caret,
                        static_cast<ui::LParam>(node));
    return node;
}

// A row's icon is an index in the system image list until the first root comes; then its image
// joins the tree's own list and the row holds its index there, which the items found through the
// table carry. Once only: the table is the caller's and keeps the new indexes.
void ShellTree::prepareExtensions(const ui::ImageList& system) noexcept {
    // Without a table the flag stays false, so a later root tries again.
    if (!m_extensions)
        return;
    m_extensionsPrepared = true;
    // The table ends at the first row whose used field is zero.
    for (auto* row = m_extensions; row->used; ++row) {
        // Rows whose index lies outside the system list keep their old index.
        if (!system.valid() || row->iconIndex >= system.count())
            continue;
        const int index = m_images.add(system.image(row->iconIndex));
        // If the add fails, the row keeps its system index. The new index is stored in 16 bits.
        if (index >= 0)
            row->iconIndex = static_cast<std::uint16_t>(index);
    }
}

void ShellTree::SetEnumFlags(std::uint32_t flags) noexcept {
    // Setting the same flags again does not refresh. Otherwise every root that shows children is
    // refilled with the new flags.
    if (flags == m_enumFlags)
        return;
    m_enumFlags = flags;
    refreshExpanded(tv::kNoItem);
}

ui::LResult ShellTree::windowProc(ZWindowHandle window, std::uint32_t message, ui::WParam wParam,
                                  ui::LParam lParam) noexcept {
    auto* self = reinterpret_cast<ShellTree*>(ui::getWindowLong(window, ui::wl::UserData));
    // After the Destroy message clears the user data, or if the pointer belongs to another window,
    // messages go to the default procedure instead of this object.
    if (!self || self->m_window != window)
        return ui::defWindowProc(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

ui::LResult ShellTree::handle(std::uint32_t message, ui::WParam wParam,
                              ui::LParam lParam) noexcept {
    namespace m = shellTree::msg;
    switch (message) {
        case m::SetExtensionTable:
            // The table belongs to the caller and is only pointed at, so the lowercasing below
            // changes the caller's rows. Passing 0 clears the table, and childFlags then stops
            // asking for the extension filter.
            m_extensions = reinterpret_cast<shell::ExtensionRow*>(lParam);
            // Enumeration compares extensions in lower case.
            for (auto* row = m_extensions; row && row->used; ++row) {
                for (char16_t& c : row->extension)
                    c = text::toLower(c);
            }
            return 0;
        case m::FindPath:
            // Nothing is expanded, so only nodes that are already inserted can be found.
            return static_cast<ui::LResult>(findPath(static_cast<std::uint32_t>(wParam),
                                                     reinterpret_cast<const char16_t*>(lParam),
                                                     false));
        case m::SelectPath:
            return static_cast<ui::LResult>(selectPath(static_cast<std::uint32_t>(wParam),
                                                       reinterpret_cast<const char16_t*>(lParam)));
        case m::InsertRoot:
            // The tree takes ownership of the Pidl passed in wParam, and no expand or select flags
            // apply.
            return static_cast<ui::LResult>(InsertRoot(reinterpret_cast<Pidl*>(wParam), 0));
        case m::GetPath:
            // getPath writes up to 260 characters into the caller's buffer.
            return getPath(static_cast<TreeItem>(wParam), reinterpret_cast<char16_t*>(lParam)) ? 1
                                                                                               : 0;
        case m::Refresh:
            // A nonzero lParam refills that one node. Zero refreshes every root that shows
            // children.
            if (lParam)
                fill(static_cast<TreeItem>(lParam), false);
            else
                refreshExpanded(tv::kNoItem);
            return 0;
        case kSelectionChangedPosted:
            // One message is posted for each SelChanged notice, so each message takes the oldest
            // queued copy.
            if (!m_selectionChanges.empty()) {
                tv::TreeNotify notice = m_selectionChanges.front();
                m_selectionChanges.pop_front();
                sendNotify(shellTree::notify::SelChanged, notice.header);
            }
            return 0;
        case ui::msg::Timer:
            if (wParam == kEditTimer) {
                // The timer fires once. If the edit has already ended, m_editing is kNoItem and
                // nothing scrolls.
                ui::killTimer(m_window, kEditTimer);
                if (m_editing != tv::kNoItem)
                    ui::sendMessage(m_window, tv::msg::EnsureVisible, 0,
                                    static_cast<ui::LParam>(m_editing));
                return 0;
            }
            break;
        case ui::msg::KeyDown:
        case ui::msg::KeyUp:
            // Key presses are copied to the parent, and then break lets the control process them
            // too.
            ui::sendMessage(ui::getParent(m_window), message, wParam, lParam);
            break;
        case ui::msg::Char:
            // The control never receives character messages.
            return 0;
        case ui::msg::GetDialogCode:
            // The dialog manager hands every key to the tree, Tab and Enter included.
            return ui::dlgc::WantAllKeys;
        case ui::msg::SetFocus:
        case ui::msg::KillFocus: {
            // The old procedure runs first, so the focus has already moved when the parent is
            // told. sendNotify fills in every header field the notice carries.
            const ui::LResult result =
                ui::callWindowProc(m_oldProc, m_window, message, wParam, lParam);
            ui::NotifyHeader header;
            sendNotify(message == ui::msg::SetFocus ? shellTree::notify::GotFocus
                                                    : shellTree::notify::LostFocus,
                       header);
            return result;
        }
        case ui::msg::Destroy: {
            // m_window stays set while every node is deleted, so OnNotify still accepts the
            // DeleteItem notices that free each Pidl. m_destroying stops expand fills during that
            // deletion.
            m_destroying = true;
            ui::sendMessage(m_window, tv::msg::DeleteItem, 0, static_cast<ui::LParam>(tv::kRoot));
            m_testCopy.reset();
            m_testParent = nullptr;
            const ZWindowHandle window = m_window;
            m_window = ui::kNoWindow;
            // Once the user data is zero, windowProc no longer routes messages to this object.
            ui::setWindowLong(window, ui::wl::UserData, 0);
            // The saved handle is used because m_window has already been cleared.
            return ui::callWindowProc(m_oldProc, window, message, wParam, lParam);
        }
        default:
            break;
    }
    return ui::callWindowProc(m_oldProc, m_window, message, wParam, lParam);
}

ui::LResult ShellTree::sendNotify(std::uint32_t code, ui::NotifyHeader& header) const noexcept {
    header.from = m_window;
    header.idFrom = static_cast<std::uintptr_t>(ui::getControlId(m_window));
    header.code = code;
    // The parent handles the notice synchronously, and its answer is returned. endEdit relies on
    // that answer.
    return ui::sendMessage(ui::getParent(m_window), ui::msg::Notify, header.idFrom,
                           ui::toLParam(&header));
}

tv::TreeItem ShellTree::next(std::uint32_t relation, TreeItem item) const noexcept {
    return static_cast<TreeItem>(
        ui::sendMessage(m_window, tv::msg::GetNextItem, relation, static_cast<ui::LParam>(item)));
}

Pidl* ShellTree::itemOf(TreeItem node) const noexcept {
    if (node == tv::kNoItem)
        return nullptr;
    tv::Item query;
    query.mask = tv::tvif::Param;
    query.item = node;
    // If the control rejects the query, the node has no item.
    if (!ui::sendMessage(m_window, tv::msg::GetItem, 0, ui::toLParam(&query)))
        return nullptr;
    return reinterpret_cast<Pidl*>(query.lParam);
}

std::uint32_t ShellTree::stateOf(TreeItem node) const noexcept {
    return static_cast<std::uint32_t>(
        ui::sendMessage(m_window, tv::msg::GetItemState, static_cast<ui::WParam>(node), 0xFFFF));
}

WString ShellTree::textOf(TreeItem node) const {
    // Labels longer than 259 characters are cut. A failed query leaves the zeroed buffer and so
    // returns an empty string.
    char16_t buffer[260] = {};
    tv::Item query;
    query.mask = tv::tvif::Text;
    query.item = node;
    query.text = buffer;
    query.textMax = 260;
    ui::sendMessage(m_window, tv::msg::GetItem, 0, ui::toLParam(&query));
    return buffer;
}

void ShellTree::setChildren(TreeItem node, int children) const noexcept {
    // Clearing the known flags makes a later childrenOf run the test again instead of using a
    // cached answer.
    if (Pidl* item = itemOf(node))
        item->kind &= ~(pidl::KnownSubfolders | pidl::KnownNoSubfolders);
    tv::Item change;
    change.mask = tv::tvif::Children;
    change.item = node;
    change.children = children;
    ui::sendMessage(m_window, tv::msg::SetItem, 0, ui::toLParam(&change));
}

tv::TreeItem ShellTree::insertNode(TreeItem parent, TreeItem after, Pidl* item,
                                   int children) noexcept {
    ZShellFolder* folder = item->folder;
    // The 2048-character buffer is shared by every insert. It is cleared so an unanswered
    // GetItemText leaves an empty name, and the returned pointer may point elsewhere.
    m_nameBuffer[0] = u'\0';
    const char16_t* name =
        folder->GetItemText(item, shell::itemText::NameWithExtension, m_nameBuffer.data(),
                            static_cast<std::uint32_t>(m_nameBuffer.size()));
    int image = -1;
    int selectedImage = -1;
    // A nonzero result means the icon is unknown, and the control gets -1.
    if (folder->GetIconIndex(item, shell::which::Standard, &image) != 0)
        image = -1;
    if (folder->GetIconIndex(item, shell::which::Open, &selectedImage) != 0)
        selectedImage = -1;
    // The label is copied so the insert gets a writable pointer that does not depend on the shared
    // buffer.
    WString text(name ? name : u"");
    tv::InsertStruct insert;
    insert.parent = parent;
    insert.insertAfter = after;
    insert.item.mask = tv::tvif::Text | tv::tvif::Image | tv::tvif::SelectedImage |
                       tv::tvif::Children | tv::tvif::Param;
    insert.item.text = text.data();
    insert.item.image = image;
    insert.item.selectedImage = selectedImage;
    insert.item.children = children;
    insert.item.lParam = reinterpret_cast<ui::LParam>(item);
    item->kind &= ~(pidl::KnownSubfolders | pidl::KnownNoSubfolders);
    const auto node = static_cast<TreeItem>(
        ui::sendMessage(m_window, tv::msg::InsertItem, 0, ui::toLParam(&insert)));
    if (node == tv::kNoItem) {
        // insertNode owns the item in every case, so callers must not touch it after passing it
        // in.
        freeItem(item);
        return node;
    }
    item->treeNode = static_cast<std::uintptr_t>(node);
    return node;
}

void ShellTree::deleteNode(TreeItem node) const noexcept {
    ui::sendMessage(m_window, tv::msg::DeleteItem, 0, static_cast<ui::LParam>(node));
}

ui::LResult ShellTree::beginEdit(tv::DispInfoNotify& info) noexcept {
    Pidl* item = reinterpret_cast<Pidl*>(info.item.lParam);
    // mask is both input and output. A null item, a failed query or a missing Rename bit cancels
    // the edit by returning 1.
    std::uint32_t mask = shell::can::Rename;
    const Pidl* items[] = {item};
    if (!item || item->folder->GetCapabilities(1, items, &mask) != 0 ||
        !(mask & shell::can::Rename)) {
        return 1;
    }
    ui::showInputPanel(true);
    m_editing = info.item.item;
    // The timer scrolls the node back into view once the input panel has taken its space.
    ui::setTimer(m_window, kEditTimer, kEditDelayMs);
    return 0;
}

ui::LResult ShellTree::endEdit(tv::DispInfoNotify& info) noexcept {
    // This cleanup runs for cancelled edits too. A null text means the edit was cancelled.
    ui::showInputPanel(false);
    m_editing = tv::kNoItem;
    Pidl* item = reinterpret_cast<Pidl*>(info.item.lParam);
    if (!info.item.text || !item)
        return 0;
    const TreeItem node = info.item.item;
    const WString name(info.item.text);
    tv::DispInfoNotify rename = info;
    // The parent sees a copy and may refuse the rename by answering 0, which keeps the old label.
    if (sendNotify(shellTree::notify::RenameItem, rename.header) == 0)
        return 0;
    const TreeItem parent = next(tv::tvgn::Parent, node);
    TreeItem sibling =
        parent == tv::kNoItem ? next(tv::tvgn::Root, tv::kNoItem) : next(tv::tvgn::Child, parent);
    while (sibling != tv::kNoItem) {
        const TreeItem following = next(tv::tvgn::Next, sibling);
        if (sibling != node && text::equalsNoCase(textOf(sibling), name))
            deleteNode(sibling);
        sibling = following;
    }
    Pidl* renamed = nullptr;
    if (item->folder->SetItemName(item, name.c_str(), nullptr, &renamed) == 0 && renamed &&
        renamed != item) {
        tv::Item change;
        change.mask = tv::tvif::Param;
        change.item = node;
        change.lParam = reinterpret_cast<ui::LParam>(renamed);
        ui::sendMessage(m_window, tv::msg::SetItem, 0, ui::toLParam(&change));
        // The children were enumerated from the old block: point them at the new one.
        for (TreeItem child = next(tv::tvgn::Child, node); child != tv::kNoItem;
             child = next(tv::tvgn::Next, child)) {
            if (Pidl* childItem = itemOf(child))
                childItem->parent = renamed;
        }
        // The cached test copy was keyed to the old block.
        m_testCopy.reset();
        m_testParent = nullptr;
    }
    // The sort is posted so it runs after the control applies the new label that returning 1
    // accepts.
    ui::postMessage(m_window, tv::msg::SortChildren, 0,
                    static_cast<ui::LParam>(parent == tv::kNoItem ? tv::kRoot : parent));
    return 1;
}

}  // namespace zavro::core

int ZShellGetTreeView(ZShellTreeView** out) noexcept {
    if (!out)
        return 0;
    // The caller owns the object until its Destroy.
    *out = std::make_unique<zavro::core::ShellTree>().release();
    return 0;
}
