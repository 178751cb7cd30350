// The main frame's views: the folder bar, the core's tree and list, the roots they show, and the
// list's columns.

#include <algorithm>

#include "ExplorerIds.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "core/ColumnProvider.h"
#include "core/CoreExports.h"
#include "core/FolderBar.h"
#include "core/ObjectPtr.h"
#include "core/ShellMalloc.h"
#include "platform/fs/Attributes.h"
#include "platform/text/Case.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace lv = ui::listview;
namespace tv = ui::treeview;

namespace {

// Room, in characters, of the buffer each column's title is read into; it is also passed to the
// provider as textMax.
constexpr int kColumnTextRoom = 64;

}  // namespace

// Creates the folder bar, then gets the core's list and tree objects and creates their windows. It
// returns false when either object or window is missing. The list uses list style in Explorer mode
// and report style otherwise. The menu bar is built last, and its result becomes this method's
// result.
bool MainFrame::createViews() {
    const bool explorer = m_app.mode == Mode::Explorer;
    // The bar shows archives only in Explorer mode with the internal zip option on.
    m_bar = ui::createWindow(
        {.className = core::folderBar::kClassName,
         .text = {},
         .style = ui::style::Child | ui::style::Visible | core::folderBar::style::ItemMode |
                  (explorer && m_options.internalZip ? core::folderBar::style::ShowArchives : 0),
         .rect = {},
         .parent = m_window,
         .id = control::FolderBar});
    if (ZShellGetListView(&m_list) < 0 || !m_list || ZShellGetTreeView(&m_tree) < 0 || !m_tree)
        return false;
    const std::uint32_t listStyle = (explorer ? lv::style::List : lv::style::Report) |
                                    lv::style::EditLabels | lv::style::ShowSelAlways |
                                    (m_options.view.hideHeader ? lv::style::NoColumnHeader : 0) |
                                    ui::style::Visible | ui::style::TabStop;
    m_listWindow = m_list->Create(listStyle, nullptr, m_window, control::List);
    m_treeWindow =
        m_tree->Create(ui::style::Child | ui::style::Visible | ui::style::TabStop |
                           tv::style::HasButtons | tv::style::HasLines | tv::style::LinesAtRoot |
                           tv::style::EditLabels | tv::style::ShowSelAlways,
                       nullptr, m_window, control::Tree);
    if (m_listWindow == ui::kNoWindow || m_treeWindow == ui::kNoWindow)
        return false;
    // Mask and value are the same flag, so only header drag-and-drop is turned on and the other
    // extended styles stay as they are.
    ui::sendMessage(m_listWindow, lv::msg::SetExtendedStyle, lv::lvsex::HeaderDragDrop,
                    lv::lvsex::HeaderDragDrop);
    ui::sendMessage(m_listWindow, core::shelllist::msg::SetDeviceImages);
    // The bar takes the tree's normal image list, so this must follow the tree window's creation.
    ui::sendMessage(m_bar, core::folderBar::msg::SetImageList, 0,
                    ui::sendMessage(m_treeWindow, tv::msg::GetImageList, tv::tvsil::Normal));
    return createMenuBar();
}

// Drops any earlier roots, then builds the root namespace (normal in Explorer mode, single module
// otherwise) and inserts each record as a tree root. A record the tree refuses is torn down at
// once and never reaches m_roots. Returns false when no root was inserted.
bool MainFrame::loadRoots() {
    releaseRoots();
    const bool explorer = m_app.mode == Mode::Explorer;
    if (explorer)
        m_tree->ShowArchives(m_options.internalZip != 0, true);
    std::vector<core::RootRecord> records =
        core::buildRootNamespace(explorer ? core::RootMode::Normal : core::RootMode::SingleModule);
    for (core::RootRecord& record : records) {
        RootEntry entry;
        // m_roots grows only on success, so the select and expand flags go to the first record the
        // tree accepts; if the tree refuses one, the next record gets them.
        const bool first = m_roots.empty();
        // The device root (or the registry editor's one root) opens expanded and selected.
        const std::uint32_t flags =
            first ? core::shellTree::SelectRoot | core::shellTree::ExpandRoot : 0;
        // The raw item is taken from the record's owner before the record is moved into the entry.
        entry.item = record.item.release();
        entry.record = std::move(record);
        // The tree owns the item from here on, also when it fails to insert it.
        entry.node = m_tree->InsertRoot(entry.item, flags);
        if (entry.node == tv::kNoItem) {
            // Torn down here because this entry never reaches m_roots, the list that releaseRoots
            // and destroyViews tear down.
            core::tearDownRoot(entry.record, m_window);
            continue;
        }
        m_roots.push_back(std::move(entry));
    }
    if (m_roots.empty())
        return false;
    if (!explorer) {
        ui::sendMessage(m_listWindow, ui::msg::SetRedraw, 0);
        ui::sendMessage(m_listWindow, ui::msg::SetRedraw, 1);
    }
    // The tree tells its selection with a posted message: the list fills before the first paint.
    ui::pumpPendingMessages();
    return true;
}

// Saves the current root's widths first, while m_currentRoot and the provider are still set, since
// saveColumns returns early without them. It then clears the pointers, deletes every tree node,
// and fills the list with no folder. Only after that is each root's record torn down.
void MainFrame::releaseRoots() {
    saveColumns();
    m_currentRoot = nullptr;
    m_currentFolder = nullptr;
    m_columnProvider = nullptr;
    // The items live in the tree's nodes; they go with the nodes, before their libraries.
    if (m_tree && ui::isWindow(m_treeWindow))
        ui::sendMessage(m_treeWindow, tv::msg::DeleteItem, 0, static_cast<ui::LParam>(tv::kRoot));
    if (m_list && ui::isWindow(m_listWindow))
        m_list->Fill(nullptr, 0, 0, nullptr, nullptr);
    for (RootEntry& root : m_roots)
        core::tearDownRoot(root.record, m_window);
    m_roots.clear();
}

// Returns at once when neither list nor tree exists, so a second call does nothing once both
// pointers are null. Timers, dragging and watching stop before the objects go. The open folder,
// splitter and columns are captured before the views are destroyed, and options are saved last.
void MainFrame::destroyViews() {
    if (!m_list && !m_tree)
        return;
    ui::killTimer(m_window, timer::Refresh);
    endDrag();
    stopWatching();
    // An empty current path keeps the stored folder, and the splitter position changes only while
    // the layout is split.
    m_options.openFolder = m_currentPath.empty() ? m_options.openFolder : m_currentPath;
    m_options.view.splitterPos = m_layout.split ? m_layout.fraction : m_options.view.splitterPos;
    // Must run before m_currentRoot is cleared below, or it returns early and the widths are lost.
    saveColumns();
    // The list and tree free their items through the items' folders: both go before the roots'
    // modules are told to end and are unloaded.
    if (m_list)
        m_list->Destroy();
    if (m_tree)
        m_tree->Destroy();
    m_list = nullptr;
    m_tree = nullptr;
    m_currentRoot = nullptr;
    m_currentFolder = nullptr;
    for (RootEntry& root : m_roots)
        core::tearDownRoot(root.record, m_window);
    m_roots.clear();
    saveOptions(m_app.settingsKey, m_options, m_orientation);
}

tv::TreeItem MainFrame::selectedNode() const {
    return static_cast<tv::TreeItem>(
        ui::sendMessage(m_treeWindow, tv::msg::GetNextItem, tv::tvgn::Caret, 0));
}

// Follows parent links until the parent query gives kNoItem, leaving node at its top-level
// ancestor, then finds the entry with that node. For example, a folder three levels under the
// second root yields &m_roots[1]. Passing kNoItem skips the loop and gives null, because no entry
// in m_roots holds kNoItem.
RootEntry* MainFrame::rootOfNode(tv::TreeItem node) {
    for (tv::TreeItem parent = node; parent != tv::kNoItem;
         parent = static_cast<tv::TreeItem>(ui::sendMessage(m_treeWindow, tv::msg::GetNextItem,
                                                            tv::tvgn::Parent,
                                                            static_cast<ui::LParam>(parent)))) {
        node = parent;
    }
    const auto found = std::find_if(m_roots.begin(), m_roots.end(),
                                    [&](const RootEntry& root) { return root.node == node; });
    return found == m_roots.end() ? nullptr : &*found;
}

// Refuses an empty path or a busy frame. A namespace type of 0 means the default: the registry
// root type in registry editor mode, the file system otherwise. The tree selects the path, and
// pumping messages lets onTreeSelection and fillList run before this returns. fillList then uses
// up m_pendingSelection.
bool MainFrame::openPath(WStringView path, WStringView selectName, std::uint32_t namespaceType) {
    if (path.empty() || isBusy())
        return false;
    // An owned copy gives the tree a terminated string, which a WStringView need not have.
    const WString text(path);
    m_pendingSelection = WString(selectName);
    if (namespaceType == 0)
        namespaceType = m_app.mode == Mode::RegistryEditor ? kRegistryRootType : pidl::FileSystem;
    const auto node = ui::sendMessage(m_treeWindow, core::shellTree::msg::SelectPath, namespaceType,
                                      reinterpret_cast<ui::LParam>(text.c_str()));
    ui::pumpPendingMessages();
    // Zero means the tree found no node; the pending name is dropped so a later fill does not
    // select it.
    if (node == 0) {
        m_pendingSelection.clear();
        return false;
    }
    // The tree selected what it already showed: the list is filled again all the same, so a name
    // to select finds its row.
    if (!m_pendingSelection.empty())
        fillList();
    return true;
}

// Runs when the tree reports a new selection; a null folder is ignored. Columns are rebuilt only
// when the node lies under a different root, after the old root's widths are saved. The frame then
// updates the bar, title and history, refills the list, watches the shown folders and refreshes
// command states.
void MainFrame::onTreeSelection(Pidl* folder) {
    if (!folder)
        return;
    m_currentFolder = folder;
    leaveSearchResults();
    RootEntry* root = rootOfNode(selectedNode());
    if (root != m_currentRoot) {
        saveColumns();
        m_currentRoot = root;
        setUpColumns(root);
    }
    m_currentPath = itemText(folder, shell::itemText::FullPath);
    ui::sendMessage(m_bar, core::folderBar::msg::SetItem, 0, reinterpret_cast<ui::LParam>(folder));
    // A folder with an empty full path shows the application's title instead.
    ui::setWindowText(m_window,
                      m_currentPath.empty() ? support::loadText(m_app.titleId) : m_currentPath);
    // Only the namespace bits of kind are kept; a visit equal to the current history entry is not
    // added again.
    m_history.add({m_currentPath, static_cast<std::uint16_t>(folder->kind & pidl::NamespaceMask)});
    fillList();
    watchShownFolders();
    updateCommandStates();
}

void MainFrame::fillList() {
    if (!m_list || !m_currentFolder)
        return;
    // While an item command runs, the refill is flagged in m_refillPending instead of replacing
    // the items it uses.
    if (isBusy()) {
        m_refillPending = true;
        return;
    }
    // The list's items go now, with them those a context menu was opened on.
    m_contextItems.reset();
    // While m_searchFolder is set, the search results take the place of the folder's listing.
    if (m_searchFolder) {
        refreshSearchResults();
        return;
    }
    namespace en = shell::enumerate;
    // Files, read-only items and the parent item are always listed; the options add folders,
    // hidden and system items, ROM items and archives shown as folders.
    std::uint32_t flags = en::Files | en::ReadOnly | en::ParentItem;
    if (m_options.showFolders)
        flags |= en::Folders;
    if (!m_filter.hideSystem)
        flags |= en::Hidden | en::System;
    if (!m_filter.hideRom)
        flags |= en::Rom;
    if (m_options.internalZip)
        flags |= en::ArchivesAsFolders;
    // Zero means no sort column is set yet, so the list sorts by display name; KeepDirection is
    // passed with the fill flags.
    const std::uint32_t sortType = static_cast<std::uint32_t>(
        ui::sendMessage(m_listWindow, core::shelllist::msg::GetSortColumn));
    m_list->Fill(m_currentFolder, flags | core::shelllist::fill::KeepDirection,
                 sortType ? sortType : shell::itemText::DisplayName, nullptr, nullptr);
    if (!m_pendingSelection.empty()) {
        selectInList(m_pendingSelection);
        m_pendingSelection.clear();
    }
}

// Scans rows from 0 until GetItem returns null, comparing each name with its extension without
// case. The first match is selected, focused and scrolled into view; with no match the selection
// stays as it was.
void MainFrame::selectInList(WStringView name) {
    for (int index = 0;; ++index) {
        const Pidl* item = m_list->GetItem(index);
        if (!item)
            return;
        if (text::compareNoCase(itemText(item, shell::itemText::NameWithExtension), name) != 0)
            continue;
        lv::Item state;
        state.stateMask = lv::lvis::Selected | lv::lvis::Focused;
        // Setting state equal to stateMask turns both the selected and focused bits on.
        state.state = state.stateMask;
        ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(index),
                        reinterpret_cast<ui::LParam>(&state));
        ui::sendMessage(m_listWindow, lv::msg::EnsureVisible, static_cast<ui::WParam>(index), 0);
        return;
    }
}

// Rebuilds the list's columns for a root from its folder's column provider and the stored
// settings. Search results get their own columns instead. Without a root, item or folder, or when
// no provider is created, the list is left with no columns.
void MainFrame::setUpColumns(RootEntry* root) {
    if (m_searchFolder) {
        setUpSearchColumns();
        return;
    }
    // Deleting from the last index keeps the lower indices valid while m_columnCount counts down
    // to 0.
    while (m_columnCount > 0)
        ui::sendMessage(m_listWindow, lv::msg::DeleteColumn,
                        static_cast<ui::WParam>(--m_columnCount));
    m_columnProvider = nullptr;
    if (!root || !root->item || !root->item->folder)
        return;
    Pidl* items[] = {root->item};
    auto provider = core::createItemObject<ZShellColumnProvider>(
        *root->item->folder, m_window, items, shell::object::ColumnProvider);
    if (!provider)
        return;
    // Registry roots keep separate column settings; orientation and screen width are passed to the
    // lookup as well.
    const bool registryRoot = root->record.type == kRegistryRootType;
    m_columns =
        loadColumnSettings(m_app.settingsKey, registryRoot, m_orientation, ui::screenSize().cx);
    m_columnProvider = provider.release();
    // The provider is a lasting object of its folder; the frame keeps asking it while the root
    // is shown.
    for (std::size_t index = 0; index < kMaxColumns; ++index) {
        char16_t title[kColumnTextRoom] = {};
        ZListColumn column{};
        column.mask = listColumn::Format | listColumn::Width | listColumn::Text | listColumn::Order;
        column.text = title;
        column.textMax = kColumnTextRoom;
        // A nonzero result ends the loop: the provider has no column at this index.
        if (m_columnProvider->GetColumn(static_cast<int>(index), &column) != 0)
            break;
        // A hidden column still uses up its index, so widths[index] stays tied to the provider's
        // column while the list position is m_columnCount.
        if (!m_columns.shows(index))
            continue;
        // The provider's order field is used as the column's text type.
        std::uint32_t type = static_cast<std::uint32_t>(column.order);
        // With extensions shown, a first column of display names shows names with extension; a
        // date column also shows the time unless date-only is set.
        if (index == 0 && !m_options.hideFileExt && type == shell::itemText::DisplayName)
            type = shell::itemText::NameWithExtension;
        if (type == shell::itemText::Date && !m_columns.showDateOnly)
            type = shell::itemText::DateTime;
        // A stored width of 0 means none was saved, so the provider's width is used.
        const int width =
            m_columns.widths[index] ? static_cast<int>(m_columns.widths[index]) : column.width;
        m_list->InsertColumn(m_columnCount++, type, column.format, width, title);
    }
}

// Reads the current widths of the shown columns. The list position advances only over shown
// columns, while index walks the provider's columns: with columns 0 and 2 shown and 1 hidden, list
// column 0 goes to widths[0] and list column 1 to widths[2]. m_columns always takes the new
// values, but the store is written only when they differ from what it holds.
void MainFrame::saveColumns() {
    // The results' own columns are not the root's.
    if (!m_currentRoot || !m_columnProvider || m_searchFolder)
        return;
    ColumnSettings now = m_columns;
    // When the list window is gone, the widths already in m_columns are kept.
    if (m_list && ui::isWindow(m_listWindow)) {
        int shown = 0;
        for (std::size_t index = 0; index < kMaxColumns && shown < m_columnCount; ++index) {
            if (!m_columns.shows(index))
                continue;
            now.widths[index] = static_cast<std::uint32_t>(ui::sendMessage(
                m_listWindow, lv::msg::GetColumnWidth, static_cast<ui::WParam>(shown++)));
        }
    }
    const bool registryRoot = m_currentRoot->record.type == kRegistryRootType;
    const ColumnSettings stored =
        loadColumnSettings(m_app.settingsKey, registryRoot, m_orientation, ui::screenSize().cx);
    m_columns = now;
    if (!(stored == now))
        saveColumnSettings(m_app.settingsKey, registryRoot, m_orientation, now);
}

// With neither flag set, the input panel is left as it is.
void MainFrame::noteLabelEdit(bool began, bool ended) {
    // A label is typed on the input panel: it is up while one is edited.
    if (began || ended)
        ui::showInputPanel(began);
}

// Routes notifications in order: toolbar tips and drop-downs, then the tree, then the list. The
// core's tree or list handler gets first say, and when it takes a notice its result is returned
// unchanged. Only the notices it leaves reach the switches, and anything unhandled returns 0.
ui::LResult MainFrame::onNotify(ui::NotifyHeader* header) {
    ui::LResult result = 0;
    if (header->code == ui::tbn::GetInfoTip &&
        (header->from == m_menuBar || header->from == m_secondToolbar)) {
        // A held button's tip is the text of its command's number.
        auto& tip = *reinterpret_cast<ui::ToolbarTipNotify*>(header);
        const WString text = support::loadText(static_cast<std::uint32_t>(tip.item));
        // Subtracting 1 leaves room for the terminator; with textMax 80, at most 79 characters are
        // copied.
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(tip.textMax - 1));
        std::copy_n(text.begin(), length, tip.text);
        tip.text[length] = u'\0';
        return 0;
    }
    if (header->code == ui::tbn::DropDown && header->from == m_secondToolbar) {
        // A tap on a drop-down button drops its menu.
        const int command = reinterpret_cast<ui::ToolbarNotify*>(header)->item;
        if (isCommandEnabled(command))
            runCommand(command);
        return 0;
    }
    if (header->from == m_treeWindow) {
        // A tap on another node while an item command runs would free the list's items.
        if (header->code == tv::tvn::SelChanging && isBusy()) {
            ui::beep();
            // A nonzero answer to SelChanging keeps the current node selected.
            return 1;
        }
        if (m_tree->OnNotify(control::Tree, header, &result)) {
            // The panel goes up only when an edit began and was not refused (result 0), and goes
            // down when any edit ends.
            noteLabelEdit(header->code == tv::tvn::BeginLabelEdit && result == 0,
                          header->code == tv::tvn::EndLabelEdit);
            return result;
        }
        switch (header->code) {
            case core::shellTree::notify::SelChanged:
                // The new node's lParam holds the folder item it shows.
                onTreeSelection(reinterpret_cast<Pidl*>(
                    reinterpret_cast<const tv::TreeNotify*>(header)->itemNew.lParam));
                break;
            case core::shellTree::notify::RenameItem: {
                const auto& info = *reinterpret_cast<const tv::DispInfoNotify*>(header);
                // A cancelled edit (null text) or a failed rename returns 0. On success, the
                // tree's selection is opened again through a posted message after this notice
                // returns.
                if (!info.item.text ||
                    !renameItem(reinterpret_cast<Pidl*>(info.item.lParam), info.item.text))
                    return 0;
                ui::postMessage(m_window, msg::OpenTreeSelection);
                return 1;
            }
            case core::shellTree::notify::GotFocus:
                // Tracks which pane last had focus; list notices clear it.
                m_treeHadFocus = true;
                break;
            case tv::tvn::ItemExpanded:
                watchShownFolders();
                break;
            case tv::tvn::BeginDrag: {
                // A tree drag starts only when the list's mode includes DragReports and the node
                // has an item.
                const auto modes = static_cast<std::uint32_t>(
                    ui::sendMessage(m_listWindow, lv::msg::GetExtendedStyle));
                Pidl* item =
                    nodeItem(reinterpret_cast<const tv::TreeNotify*>(header)->itemNew.item);
                if ((modes & core::shelllist::mode::DragReports) && item)
                    beginDrag({item}, true);
                break;
            }
            case ui::gn::ContextMenu:
                onContextRequest(m_treeWindow,
                                 reinterpret_cast<const ui::GestureNotify*>(header)->point);
                break;
            default:
                break;
        }
        return 0;
    }
    if (header->from == m_listWindow) {
        if (m_list->OnNotify(control::List, header, &result)) {
            noteLabelEdit(header->code == lv::lvn::BeginLabelEdit && result == 0,
                          header->code == lv::lvn::EndLabelEdit);
            // A header click changes the sort column; it is kept in m_columns for saving, except
            // for search results, whose columns are their own.
            if (header->code == lv::lvn::ColumnClick && !m_searchFolder)
                m_columns.sortColumn = static_cast<std::uint32_t>(
                    ui::sendMessage(m_listWindow, core::shelllist::msg::GetSortColumn));
            return result;
        }
        switch (header->code) {
            // A tap opens that one item through the open command.
            case core::shelllist::notify::ItemTapped: {
                m_treeHadFocus = false;
                auto* item = reinterpret_cast<Pidl*>(
                    reinterpret_cast<const lv::ListNotify*>(header)->lParam);
                if (item) {
                    Pidl* items[] = {item};
                    runItemCommand(static_cast<std::uint32_t>(command::OpenItem), items);
                }
                break;
            }
            case core::shelllist::notify::RenameItem: {
                const auto& info = *reinterpret_cast<const lv::DispInfo*>(header);
                auto* item = reinterpret_cast<Pidl*>(info.item.lParam);
                if (!info.item.text || !renameItem(item, info.item.text))
                    return 0;
                // A renamed folder also shows in the tree, so the selected node, which holds the
                // listed folder, is refreshed.
                if (item->attributes & fs::attr::Directory)
                    ui::sendMessage(m_treeWindow, core::shellTree::msg::Refresh, 0,
                                    static_cast<ui::LParam>(selectedNode()));
                return 1;
            }
            case core::shelllist::notify::ContextMenu: {
                m_treeHadFocus = false;
                // The list names the row that was held; the menu opens over it.
                const int row = reinterpret_cast<const lv::ListNotify*>(header)->item;
                // The first field carries the part to measure, the label, into the query.
                ui::Rect rect{lv::lvir::Label, 0, 0, 0};
                const bool onRow = row >= 0 && ui::sendMessage(m_listWindow, lv::msg::GetItemRect,
                                                               static_cast<ui::WParam>(row),
                                                               reinterpret_cast<ui::LParam>(&rect));
                // With no row, the menu opens at the centre of the list's client area with no
                // items. For example, a label spanning left 10, right 110, top 40, bottom 60 gives
                // the point (60, 50) before it is converted to screen coordinates.
                const ui::Rect area = onRow ? rect : ui::clientRect(m_listWindow);
                showContextMenu(ui::clientToScreen(m_listWindow, {(area.left + area.right) / 2,
                                                                  (area.top + area.bottom) / 2}),
                                onRow ? selectedItems() : std::vector<Pidl*>{}, false);
                break;
            }
            case core::shelllist::notify::ItemChanged:
                updateCommandStates();
                break;
            case lv::lvn::BeginDrag:
                beginDrag(selectedItems(), false);
                break;
            case core::shelllist::notify::GotFocus:
                m_treeHadFocus = false;
                break;
            default:
                break;
        }
    }
    return 0;
}

}  // namespace zavro::explorer
