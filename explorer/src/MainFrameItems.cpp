// The main frame's work on items: the selection, item commands through the serving folder's
// file-operation object, opening and viewing, renaming in place, and the history's entries.

#include "ExplorerIds.h"
#include "FileRunner.h"
#include "FileTypeDialogs.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "OpenHandlers.h"
#include "core/CoreExports.h"
#include "core/FileDialogs.h"
#include "core/FileOperationObject.h"
#include "core/ObjectPtr.h"
#include "platform/fs/Attributes.h"
#include "platform/registry/Settings.h"
#include "platform/sys/Shortcut.h"
#include "platform/text/Case.h"
#include "platform/ui/Beep.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TreeView.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace lv = ui::listview;
namespace tv = ui::treeview;

namespace {

constexpr std::uint16_t kFtpType = 0x30;
// Room, in characters, for the path buffer that copyOrMoveTo hands to the folder browser as both
// its buffer and its stated limit.
constexpr std::size_t kPathRoom = 1024;
// viewItem runs this viewer when the registry key below has no Library value; the options'
// external viewer can still take its place.
constexpr WStringView kViewer = u"\\Windows\\QuickView.exe";
constexpr WStringView kViewerModule = u"Software\\Zavro\\Explorer\\Modules\\Viewer";

WString fullPathOf(const Pidl* item) {
    return itemText(item, shell::itemText::FullPath);
}

// The folder a shortcut opens in this window: its target, or the folder it hands to this
// program.
std::optional<WString> shortcutFolder(WStringView path) {
    // A shortcut that cannot be read gives no folder, so openItem goes on to run the .lnk file
    // itself.
    const auto shortcut = sys::readShortcut(path);
    if (!shortcut)
        return std::nullopt;
    // The target is tried first. The first argument is added only when the target's program
    // display name is Explorer, compared without case, and the shortcut has arguments.
    std::vector<WString> candidates{shortcut->target};
    if (text::equalsNoCase(programDisplayName(shortcut->target), u"Explorer") &&
        !shortcut->arguments.empty())
        candidates.push_back(shortcut->arguments.front());
    for (WString& candidate : candidates) {
        // A candidate without a leading backslash gets one, so "Temp" is checked as "\Temp".
        if (!candidate.starts_with(u'\\'))
            candidate.insert(0, 1, u'\\');
        const auto attributes = fs::getAttributes(candidate);
        // The first candidate that exists and has the directory bit wins. A path whose attributes
        // cannot be read is skipped.
        if (attributes && (*attributes & fs::attr::Directory))
            return candidate;
    }
    return std::nullopt;
}

// Directories and archive items count as folders, but never a recycle-bin item, even one with the
// directory bit; null is never a folder.
bool isFolderItem(const Pidl* item) {
    return item && (item->attributes & (fs::attr::Directory | pidl::ArchiveItem)) != 0 &&
           !(item->attributes & pidl::RecycleItem);
}

}  // namespace

std::vector<Pidl*> MainFrame::selectedItems() const {
    // Items set for a context menu replace the list selection whenever present, even as an empty
    // vector. The pointers belong to the list and live only while it is not refilled.
    if (m_contextItems)
        return *m_contextItems;
    std::vector<Pidl*> items;
    if (!m_list)
        return items;
    // GetNextItem starts after index -1, resumes after each row it finds, and ends when it returns
    // a negative index.
    for (int index = -1;;) {
        index = static_cast<int>(ui::sendMessage(m_listWindow, lv::msg::GetNextItem,
                                                 static_cast<ui::WParam>(index),
                                                 lv::lvni::Selected));
        if (index < 0)
            break;
        // The parent entry is never passed on to item commands.
        if (Pidl* item = m_list->GetItem(index); item && !(item->attributes & pidl::ParentItem))
            items.push_back(item);
    }
    return items;
}

std::vector<Pidl*> MainFrame::selectionOrFolder() const {
    std::vector<Pidl*> items = selectedItems();
    // Search results are not a folder's contents: only what is selected counts.
    if (items.empty() && m_currentFolder && !m_searchFolder)
        items.push_back(m_currentFolder);
    return items;
}

// Gives null when there is no list, no focused row, or the focused row is the parent entry.
Pidl* MainFrame::focusedItem() const {
    if (!m_list)
        return nullptr;
    const auto index = static_cast<int>(ui::sendMessage(
        m_listWindow, lv::msg::GetNextItem, static_cast<ui::WParam>(-1), lv::lvni::Focused));
    Pidl* item = index >= 0 ? m_list->GetItem(index) : nullptr;
    return item && !(item->attributes & pidl::ParentItem) ? item : nullptr;
}

// The tests run in order: network commands, then search results, then transfers of kFtpType items,
// then the open folder. A null result makes every caller refuse the command.
ZShellFolder* MainFrame::servingFolder(std::uint32_t command, std::span<Pidl* const> items) const {
    // The core's commands without items: the network root's folder, the core's in every mode,
    // serves them.
    if (command == core::command::MapDrive || command == core::command::DisconnectDrive ||
        command == core::command::Receive) {
        // The network root is the first root whose item has the Network kind bit. Without one, the
        // network commands have no serving folder.
        const auto network = std::find_if(m_roots.begin(), m_roots.end(), [](const RootEntry& root) {
            return root.item && (root.item->kind & pidl::Network);
        });
        return network != m_roots.end() ? network->item->folder : nullptr;
    }
    // Found items come from any folder and namespace: their own folder serves them.
    if (m_searchFolder && !items.empty())
        return items.front()->folder;
    // This relies on the command numbering: every command from Copy through ProgramShortcut counts
    // as a transfer.
    const bool transfer = command >= core::command::Copy && command <= core::command::ProgramShortcut;
    // Only the first item's namespace is checked. A transfer whose first item has kFtpType is
    // served by that item's own folder, not by the open folder.
    if (transfer && !items.empty() && (items.front()->kind & pidl::NamespaceMask) == kFtpType)
        return items.front()->folder;
    return m_currentFolder ? m_currentFolder->folder : nullptr;
}

// Asks without running. This is true only when a serving folder exists, the file-operation object
// is created, and QueryCommand returns 0.
bool MainFrame::itemCommandApplies(std::uint32_t command, std::span<Pidl* const> items) const {
    ZShellFolder* folder = servingFolder(command, items);
    if (!folder)
        return false;
    auto operation = core::createItemObject<ZShellFileOperation>(*folder, m_window, items,
                                                                 shell::object::FileOperation);
    return operation && operation->QueryCommand(command) == 0;
}

bool MainFrame::runItemCommand(std::uint32_t command, std::span<Pidl* const> items,
                               const void* target, bool refresh, std::uint32_t options) {
    // While another command, dialog or file run pumps messages, a second command returns false and
    // does nothing.
    if (isBusy())
        return false;
    // OpenItem is decided here for the first item only. Folders, file-system items and the parent
    // entry open in this window; everything else goes to its folder.
    if (command == static_cast<std::uint32_t>(command::OpenItem) && !items.empty()) {
        Pidl* item = items.front();
        // Folders of every namespace (an archive's too) open in the window; a recycled file
        // shows its properties.
        const bool opensHere = pidl::isFileSystem(*item) || isFolderItem(item) ||
                               (item->attributes & pidl::ParentItem);
        if (opensHere && !(item->attributes & pidl::RecycleItem)) {
            // A tapped file is viewed instead when the options say so.
            const bool views = m_options.tapAction != 0 && pidl::isFileSystem(*item) &&
                               !isFolderItem(item) && !(item->attributes & pidl::ParentItem);
            if (views)
                viewItem(item);
            else
                openItem(item);
            return true;
        }
        // A recycled item becomes Properties. Any other item that does not open here reaches the
        // folder with OpenItem unchanged.
        if (item->attributes & pidl::RecycleItem)
            command = core::command::Properties;
    }
    ZShellFolder* folder = servingFolder(command, items);
    if (!folder)
        return false;
    bool done = false;
    {
        // The command pumps messages while it runs (questions, progress): navigation and other
        // commands are refused until it ends, so the items it works on stay alive.
        const BusyScope busy(*this);
        // The options travel to object creation as the extra parameter, widened to uintptr_t.
        std::uintptr_t parameter = options;
        auto operation = core::createItemObject<ZShellFileOperation>(
            *folder, m_window, items, shell::object::FileOperation, &parameter);
        // With no target given, the open folder's item is the target. InvokeCommand returning 0
        // counts as done; a refused query leaves done false.
        if (operation && operation->QueryCommand(command) == 0)
            done = operation->InvokeCommand(command, target ? target : m_currentFolder, 0) == 0;
    }
    // The refresh runs only after the busy scope has ended. renameItem passes false because the
    // label edit is still in progress.
    if (refresh)
        refreshNow();
    // Command states are updated even when the command was refused or failed.
    updateCommandStates();
    return done;
}

// Both panes are marked and the marked refreshes are carried out at once rather than left for
// later.
void MainFrame::refreshNow() {
    m_treeMarked = true;
    m_listMarked = true;
    carryOutRefreshes();
}

void MainFrame::openItem(Pidl* item) {
    if (!item)
        return;
    // The parent entry means going up, never opening its path.
    if (item->attributes & pidl::ParentItem) {
        goUp();
        return;
    }
    if (isFolderItem(item)) {
        openPath(fullPathOf(item));
        return;
    }
    const WString path = fullPathOf(item);
    if (path.empty())
        return;
    const WStringView extension = fileExtension(path);
    // A .zxf file, matched without case, is decrypted through the item command instead of run.
    if (text::equalsNoCase(extension, u"zxf")) {
        Pidl* items[] = {item};
        runItemCommand(core::command::Decrypt, items);
        return;
    }
    if (text::equalsNoCase(extension, u"lnk")) {
        // A shortcut whose target, or whose Explorer argument, is a folder opens that folder here.
        // Any other shortcut is run below like any file.
        if (const auto folder = shortcutFolder(path)) {
            openPath(*folder);
            return;
        }
    }
    // Other commands are refused until runFile returns.
    const BusyScope busy(*this);
    runFile(m_window, path, m_options.useOpenDoc != 0);
}

void MainFrame::viewItem(const Pidl* item) {
    const WString path = fullPathOf(item);
    // An empty path, or one whose attributes cannot be read, only beeps.
    if (path.empty() || !fs::getAttributes(path)) {
        ui::beep();
        return;
    }
    WString viewer = registry::readString(registry::RootKey::LocalMachine, kViewerModule,
                                          u"Library")
                         .value_or(WString(kViewer));
    // The external viewer replaces the registry or default viewer only when the internal viewer is
    // off, the external path is set, and that file exists.
    if (!m_options.useInternalViewer && !m_options.extViewer.empty() &&
        fs::getAttributes(m_options.extViewer))
        viewer = m_options.extViewer;
    const BusyScope busy(*this);
    runWith(m_window, viewer, path);
}

void MainFrame::openWith(int entry) {
    const auto items = selectedItems();
    // Acts only with exactly one selected item.
    if (items.size() != 1)
        return;
    const WString path = fullPathOf(items.front());
    const BusyScope busy(*this);
    // A negative entry runs the file with runFile's fourth argument set to true. Otherwise it
    // indexes the handlers recommended for the extension, and an index past their end does
    // nothing.
    if (entry < 0) {
        runFile(m_window, path, m_options.useOpenDoc != 0, true);
        return;
    }
    const auto handlers = recommendedHandlers(fileExtension(path));
    if (static_cast<std::size_t>(entry) < handlers.size())
        runWith(m_window, handlers[static_cast<std::size_t>(entry)].path, path);
}

void MainFrame::showRun() {
    const auto items = selectedItems();
    // The Run dialog starts with the path of a single selected file-system item that is not a
    // directory; otherwise it starts empty.
    const bool file = items.size() == 1 && pidl::isFileSystem(*items.front()) &&
                      !(items.front()->attributes & fs::attr::Directory);
    const BusyScope busy(*this);
    showRunDialog(m_window, file ? fullPathOf(items.front()) : WString());
}

void MainFrame::startRename() {
    // The tree label is edited only when both panes show and the tree has the focus; otherwise the
    // list's focused row is edited.
    const bool tree = m_layout.split && ui::getFocus() == m_treeWindow;
    if (tree) {
        const auto node = selectedNode();
        if (node == tv::kNoItem)
            return;
        ui::showInputPanel(true);
        // The input panel is raised and the messages this causes are handled before the label edit
        // begins.
        ui::pumpPendingMessages();
        ui::sendMessage(m_treeWindow, tv::msg::EditLabel, 0, static_cast<ui::LParam>(node));
        return;
    }
    const auto index = static_cast<int>(ui::sendMessage(
        m_listWindow, lv::msg::GetNextItem, static_cast<ui::WParam>(-1), lv::lvni::Focused));
    if (index < 0)
        return;
    ui::showInputPanel(true);
    ui::pumpPendingMessages();
    // The list takes the focus before its edit starts, since the rename may have begun with the
    // focus elsewhere.
    ui::setFocus(m_listWindow);
    ui::sendMessage(m_listWindow, lv::msg::EditLabel, static_cast<ui::WParam>(index));
}

bool MainFrame::renameItem(Pidl* item, WStringView name) {
    if (!item || isBusy())
        return false;
    // The name is copied so that a null-terminated string can be passed as the command's target.
    const WString newName(name);
    Pidl* items[] = {item};
    // The list and tree are in the middle of their label edit: they update the item
    // themselves, and nothing may refill them before they have.
    return runItemCommand(core::command::Rename, items, newName.c_str(), false);
}

void MainFrame::putOnClipboard(bool copy) {
    if (!m_currentFolder)
        return;
    const std::vector<Pidl*> items = selectedItems();
    // Search results put no block on the clipboard for an empty selection.
    if (m_searchFolder && items.empty()) {
        ui::beep();
        return;
    }
    if (!m_clipboard.put(m_window, copy, m_currentFolder, items))
        ui::beep();
    updateCommandStates();
}

void MainFrame::copyOrMoveTo(bool move) {
    const std::vector<Pidl*> items = selectionOrFolder();
    const int title = move ? command::MoveTo : command::CopyTo;
    const WString caption = support::loadText(static_cast<std::uint32_t>(title));
    // The buffer starts zeroed, so the browser sees an empty name; maxFile tells it the buffer's
    // room.
    std::vector<char16_t> path(kPathRoom, u'\0');
    ZOpenFileName record;
    record.owner = m_window;
    record.file = path.data();
    record.maxFile = static_cast<std::uint32_t>(path.size());
    record.initialDir = m_currentPath.c_str();
    record.title = caption.c_str();
    {
        // The dialog runs its own loop: the items chosen stay alive meanwhile.
        const BusyScope busy(*this);
        // Any result other than 1, such as a cancel, ends without doing anything.
        if (ZShellBrowseForFolder(&record, nullptr) != 1)
            return;
    }
    Pidl* target = nullptr;
    if (ZShellCreateFilePidl(path.data(), &target) != 0 || !target)
        return;
    // owned frees the target pidl once runItemCommand returns; the command uses it only as the
    // destination.
    const core::ItemPtr owned(target);
    runItemCommand(move ? core::command::Move : core::command::Copy, items, target);
}

bool MainFrame::canPaste() const {
    // Pasting needs an open real folder: not search results, not the recycle-bin root, and a
    // clipboard holding items.
    return m_currentFolder && !m_searchFolder && m_currentRoot && m_currentRoot->item &&
           !(m_currentRoot->item->kind & pidl::RecycleBinRoot) &&
           m_clipboard.holdsItemsOf(m_window);
}

void MainFrame::paste(bool shortcut) {
    const auto contents = m_clipboard.read(m_window);
    if (!contents)
        return;
    std::uint32_t command = contents->copy ? core::command::Copy : core::command::Move;
    // A shortcut paste replaces copy or move; foldWithZavro picks ProgramShortcut over Shortcut.
    if (shortcut)
        command = m_options.foldWithZavro ? core::command::ProgramShortcut : core::command::Shortcut;
    const bool done = runItemCommand(command, contents->sources(), m_currentFolder);
    // What was moved is no longer where the clipboard says.
    if (done && command == core::command::Move)
        m_clipboard.clear(m_window);
    updateCommandStates();
}

bool MainFrame::openHistoryEntry(const NavigationHistory::Entry& entry) {
    // The tree still shows a folder removed behind its back until it is refreshed.
    if (entry.kind == pidl::FileSystem && !fs::getAttributes(entry.path))
        return false;
    // The tree selects the entry's path. Pending messages are then handled so the navigation this
    // causes is complete, and a nonzero node means the path was found.
    const auto node = ui::sendMessage(m_treeWindow, core::shellTree::msg::SelectPath, entry.kind,
                                      reinterpret_cast<ui::LParam>(entry.path.c_str()));
    ui::pumpPendingMessages();
    return node != 0;
}

}  // namespace zavro::explorer
