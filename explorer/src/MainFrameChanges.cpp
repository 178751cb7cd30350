// The main frame's view of changes on the device: the folders on screen watched through the
// message loop, the marks that their changes and the file operations' records leave, and the
// refreshes that carry the marks out.

#include <algorithm>

#include "ChangeMarks.h"
#include "ExplorerIds.h"
#include "MainFrame.h"
#include "core/FileOperationObject.h"
#include "platform/text/Case.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TreeView.h"

namespace zavro::explorer {

namespace lv = ui::listview;
namespace tv = ui::treeview;

namespace {

// Size, in characters, of the buffer the tree writes a node's path into.
constexpr std::size_t kTreePathRoom = 260;
constexpr WStringView kDeviceRoot = u"\\";

// Appends the path unless an equal one, ignoring case, is already present. For example, "\Docs"
// and "\docs" are kept once.
void addOnce(std::vector<WString>& paths, WStringView path) {
    if (std::none_of(paths.begin(), paths.end(),
                     [&](const WString& known) { return text::equalsNoCase(known, path); }))
        paths.emplace_back(path);
}

}  // namespace

// Creates the watcher and registers its descriptor with the message loop, so changes arrive as
// msg::ShellChange on this window. It then watches the folders currently shown.
void MainFrame::startWatching() {
    auto watcher = fs::FolderWatcher::create();
    // Without change notifications the views are refreshed after commands only.
    if (!watcher)
        return;
    m_watcher.emplace(std::move(*watcher));
    ui::watchDescriptor(m_watcher->descriptor(), m_window, msg::ShellChange);
    watchShownFolders();
}

// The descriptor is unregistered before the watcher is destroyed. Clearing m_watched makes a later
// startWatching watch every shown folder afresh.
void MainFrame::stopWatching() {
    if (!m_watcher)
        return;
    ui::unwatchDescriptor(m_watcher->descriptor());
    m_watcher.reset();
    m_watched.clear();
}

// Walks the siblings from first onward. For each expanded node it records the node's path and
// recurses into its children. Children of collapsed nodes are never visited, so only folders whose
// contents are on screen are collected.
void MainFrame::collectExpanded(tv::TreeItem first, std::vector<WString>& paths) const {
    for (auto node = first; node != tv::kNoItem;
         node = static_cast<tv::TreeItem>(ui::sendMessage(m_treeWindow, tv::msg::GetNextItem,
                                                          tv::tvgn::Next,
                                                          static_cast<ui::LParam>(node)))) {
        const auto state = static_cast<std::uint32_t>(ui::sendMessage(
            m_treeWindow, tv::msg::GetItemState, static_cast<ui::WParam>(node), tv::tvis::Expanded));
        if (!(state & tv::tvis::Expanded))
            continue;
        char16_t path[kTreePathRoom] = {};
        // Only paths starting with a backslash are kept; the node has to yield a path at all.
        if (ui::sendMessage(m_treeWindow, core::shellTree::msg::GetPath,
                            static_cast<ui::WParam>(node), reinterpret_cast<ui::LParam>(path)) &&
            path[0] == u'\\')
            addOnce(paths, path);
        collectExpanded(static_cast<tv::TreeItem>(ui::sendMessage(
                            m_treeWindow, tv::msg::GetNextItem, tv::tvgn::Child,
                            static_cast<ui::LParam>(node))),
                        paths);
    }
}

// Builds the wanted set: the device root, the current folder, the folders of search results, and
// every expanded tree folder. It then brings the watcher into line with that set. Folders no
// longer wanted are unwatched first, and new ones are watched after.
void MainFrame::watchShownFolders() {
    if (!m_watcher || !m_tree)
        return;
    // The root also brings the places where storage cards come and go.
    std::vector<WString> wanted{WString(kDeviceRoot)};
    if (!m_currentPath.empty())
        addOnce(wanted, m_currentPath);
    if (m_searchFolder) {
        for (const WString& folder : searchResultFolders())
            addOnce(wanted, folder);
    }
    collectExpanded(static_cast<tv::TreeItem>(
                        ui::sendMessage(m_treeWindow, tv::msg::GetNextItem, tv::tvgn::Root, 0)),
                    wanted);
    for (const WString& path : m_watched) {
        if (std::none_of(wanted.begin(), wanted.end(),
                         [&](const WString& keep) { return text::equalsNoCase(keep, path); }))
            m_watcher->unwatch(path);
    }
    std::vector<WString> watched;
    for (const WString& path : wanted) {
        // A folder already watched is kept without asking again. A new folder is kept only if
        // watch succeeds, so a folder that fails is left out of m_watched and is tried again on
        // the next call.
        const bool known = std::any_of(m_watched.begin(), m_watched.end(), [&](const WString& had) {
            return text::equalsNoCase(had, path);
        });
        // Folders of other namespaces (archives, modules) have nothing to watch.
        if (known || m_watcher->watch(path))
            watched.push_back(path);
    }
    m_watched = std::move(watched);
}

// Only records what each changed folder means for the views. The refreshes themselves wait for
// carryOutRefreshes.
void MainFrame::onFolderChanges() {
    if (!m_watcher)
        return;
    for (const WString& folder : m_watcher->changedFolders()) {
        applyMark(markForFolder(m_currentPath, folder));
        // A change in any folder of the search results marks the list, even though the results are
        // not one folder.
        m_listMarked = m_listMarked || (m_searchFolder && touchesSearch(*m_searchFolder, folder));
    }
}

// Does for a file operation's change record what onFolderChanges does for a watched folder.
// Records without a path are ignored.
void MainFrame::onChangeRecord(const ZShellChangeRecord& record) {
    if (!record.info.path)
        return;
    applyMark(markForChange(m_currentPath, record.info.path, record.info.event));
    m_listMarked =
        m_listMarked || (m_searchFolder && touchesSearch(*m_searchFolder, record.info.path));
}

// Marks are only ever added here; carryOutRefreshes is what clears them. Node paths are stored
// once each, ignoring case.
void MainFrame::applyMark(const ChangeMark& mark) {
    m_treeMarked = m_treeMarked || mark.tree;
    m_listMarked = m_listMarked || mark.list;
    if (mark.node)
        addOnce(m_markedNodes, *mark.node);
}

// A nonzero edit control handle from either view means a label is being edited in place.
bool MainFrame::isEditingLabel() const {
    return ui::sendMessage(m_listWindow, lv::msg::GetEditControl) != 0 ||
           ui::sendMessage(m_treeWindow, tv::msg::GetEditControl) != 0;
}

// Does nothing while busy or during a label edit. The marks stay set, so a later call still
// carries them out. Each marked node is looked up by its path and refreshed on its own; nodes no
// longer in the tree are skipped. After that come the selected node, the list, and the watch set,
// since expansions may have changed.
void MainFrame::carryOutRefreshes() {
    if (!m_tree || isBusy() || isEditingLabel())
        return;
    const auto current = selectedNode();
    for (const WString& path : std::exchange(m_markedNodes, {})) {
        const auto node = static_cast<tv::TreeItem>(
            ui::sendMessage(m_treeWindow, core::shellTree::msg::FindPath, pidl::FileSystem,
                            reinterpret_cast<ui::LParam>(path.c_str())));
        // The selected node is left to the single refresh below, so it is refreshed once even when
        // it is also covered by the tree mark.
        if (node == current)
            m_treeMarked = true;
        else if (node != tv::kNoItem)
            refreshTree(node);
    }
    if (std::exchange(m_treeMarked, false))
        refreshTree(selectedNode());
    if (std::exchange(m_listMarked, false))
        refillKeepingFocus();
    watchShownFolders();
}

void MainFrame::refreshTree(tv::TreeItem node) {
    // The refresh may free the nodes' items, among them those a context menu was opened on.
    m_contextItems.reset();
    ui::sendMessage(m_treeWindow, core::shellTree::msg::Refresh, 0, static_cast<ui::LParam>(node));
    // A refresh that removed the current folder's node freed its item: the tree has selected
    // another node and tells so with a posted message, which fills the list anew.
    tv::Item item;
    item.mask = tv::tvif::Param;
    item.item = selectedNode();
    // If the selected node no longer carries m_currentFolder, the current folder is forgotten and
    // the list mark dropped. The posted selection message will refill the list anyway.
    if (item.item == tv::kNoItem ||
        !ui::sendMessage(m_treeWindow, tv::msg::GetItem, 0, reinterpret_cast<ui::LParam>(&item)) ||
        reinterpret_cast<Pidl*>(item.lParam) != m_currentFolder) {
        m_currentFolder = nullptr;
        m_listMarked = false;
    }
}

// Refills the list and puts the focus back at the same index, clamped to the new last item. For
// example, focus on index 7 with 5 items left moves the focus to index 4.
void MainFrame::refillKeepingFocus() {
    const auto focus = static_cast<int>(ui::sendMessage(
        m_listWindow, lv::msg::GetNextItem, static_cast<ui::WParam>(-1), lv::lvni::Focused));
    fillList();
    const auto count = static_cast<int>(ui::sendMessage(m_listWindow, lv::msg::GetItemCount));
    // There is nothing to restore when no item had the focus or the list is now empty.
    if (focus < 0 || count == 0)
        return;
    lv::Item state;
    state.stateMask = lv::lvis::Focused;
    state.state = lv::lvis::Focused;
    ui::sendMessage(m_listWindow, lv::msg::SetItemState,
                    static_cast<ui::WParam>(std::min(focus, count - 1)),
                    reinterpret_cast<ui::LParam>(&state));
}

}  // namespace zavro::explorer
