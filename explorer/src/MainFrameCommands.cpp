// The main frame's commands: the menu bar and its buttons, the menus prepared as they drop, the
// keys, and the commands this window carries out.

#include <algorithm>

#include "ExplorerIds.h"
#include "ItemText.h"
#include "MainFrame.h"
#include "core/ColumnProvider.h"
#include "core/FileOperationObject.h"
#include "core/NetworkDrivesMenu.h"
#include "core/ObjectPtr.h"
#include "core/ShellTreeView.h"
#include "core/SysInfoDialog.h"
#include "platform/fs/Attributes.h"
#include "platform/net/Bluetooth.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Toolbar.h"
#include "support/Help.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace lv = ui::listview;
namespace tv = ui::treeview;

namespace {

// When the small icon size is at least this many pixels, the large button strips are used.
constexpr int kLargeIcons = 32;
// Size, in characters, of the buffer for a column's title.
constexpr int kColumnTextRoom = 64;
// Help topic opened in registry editor mode; explorer mode opens help with no topic.
constexpr WStringView kRegistryHelpTopic = u"Registry";

// The buttons beside the menu, in the order of the image strip.
constexpr int kExplorerButtons[] = {command::SecondToolbar, command::Up,    command::Cut,
                                    command::Copy,          command::Paste, command::Delete};
// Index n in this table takes the nth square of the image strip.
constexpr int kRegistryButtons[] = {command::Up,   command::Find,  command::Cut,
                                    command::Copy, command::Paste, command::Delete};

// Pairs a key code with the window command it runs.
struct KeyCommand {
    std::uint32_t key;
    int command;
};

// Ctrl+F finds with the root's own search where it has one.
constexpr KeyCommand kControlKeys[] = {
    {'A', command::SelectAll},  {'C', command::Copy}, {'F', command::Find},   {'H', command::Home},
    {'P', command::Properties}, {'Q', command::Exit}, {'R', command::Rename}, {'U', command::Up},
    {'V', command::Paste},      {'X', command::Cut},
};

// Keys a desktop user expects, mapped onto the window's commands.
constexpr KeyCommand kPlainKeys[] = {
    {ui::vk::F2, command::Rename},
    {ui::vk::F5, command::Refresh},
    {ui::vk::Back, command::Up},
    {ui::vk::Delete, command::Delete},
};
// Looked up only while Alt is held and Control is not.
constexpr KeyCommand kAltKeys[] = {
    {ui::vk::Up, command::Up},
    {ui::vk::Left, command::Back},
    {ui::vk::Right, command::Forward},
};

// Both ends are inclusive.
struct CommandRange {
    int first;
    int last;
};

// Commands whose subsystems the platform does not have (printing): greyed in menus, a beep from
// keys. Sending and beaming ask the file-operation object, which knows the transports.
constexpr CommandRange kNotYetThere[] = {
    {command::Print, command::Print},
};

// True when the id lies in any of the ranges above.
bool isNotYetThere(int id) {
    return std::any_of(
        std::begin(kNotYetThere), std::end(kNotYetThere),
        [id](const CommandRange& range) { return id >= range.first && id <= range.last; });
}

// Ids in this inclusive range are passed on unchanged as file-operation command numbers.
bool isItemCommand(int id) {
    return id >= command::FirstItemCommand && id <= command::LastItemCommand;
}

// Copies square index from a horizontal strip whose squares are side pixels wide. For example,
// with side 16 and index 2, the source is x 32 to 48.
ui::Bitmap buttonImage(const ui::Bitmap& strip, int index, int side) {
    ui::Bitmap image = ui::Bitmap::create(side, side);
    ui::DeviceContext dc(image);
    dc.drawBitmap(strip, {0, 0, side, side}, {index * side, 0, (index + 1) * side, side});
    return image;
}

}  // namespace

// Builds the bar from the language module's menu and one button per table entry. Each button's
// image comes from the strip by table position, with the strip's height as the square's side.
// Buttons get no image when the strip could not be loaded or has no height. Returns false when
// either the menu or the bar cannot be created. The enable states are taken at creation;
// updateCommandStates keeps them current afterwards.
bool MainFrame::createMenuBar() {
    const ui::MenuHandle menu = ui::loadMenu(support::textModule(), m_app.menuBarId);
    if (menu == ui::kNoMenu)
        return false;
    const bool explorer = m_app.mode == Mode::Explorer;
    const bool large = ui::systemMetric(ui::Metric::SmallIconSize) >= kLargeIcons;
    const std::uint32_t stripId =
        explorer ? (large ? images::ExplorerToolbarLarge : images::ExplorerToolbar)
                 : (large ? images::RegistryToolbarLarge : images::RegistryToolbar);
    auto strip = ui::Bitmap::fromResource(support::ownModule(), stripId);
    ui::MenuBarInfo info{m_window, menu, {}};
    const std::span<const int> commands =
        explorer ? std::span<const int>(kExplorerButtons) : std::span<const int>(kRegistryButtons);
    for (std::size_t index = 0; index < commands.size(); ++index) {
        ui::MenuBarButton button;
        button.command = commands[index];
        button.style =
            button.command == command::SecondToolbar ? ui::tbstyle::Check : ui::tbstyle::Button;
        // The second-toolbar button is a check button and starts in the state of its option.
        button.checked = button.command == command::SecondToolbar && m_options.view.secondToolbar;
        button.enabled = isCommandEnabled(button.command);
        if (strip && strip->height() > 0)
            button.image = buttonImage(*strip, static_cast<int>(index), strip->height());
        info.buttons.push_back(std::move(button));
    }
    m_menuBar = ui::createMenuBar(info);
    return m_menuBar != ui::kNoWindow;
}

// The order of the checks matters. Exit is always allowed. Network connections only need the
// window not to be busy. Busy or missing subsystems disable everything else. Next come the command
// ranges, then the single commands, then the item commands. Anything left over is disabled.
bool MainFrame::isCommandEnabled(int command) const {
    if (command == command::Exit)
        return true;
    // The connected shares of the network drop-down.
    const int share = command - static_cast<int>(core::networkMenu::FirstConnection);
    if (share >= 0 && share < static_cast<int>(core::networkMenu::MaxConnections))
        return !isBusy();
    // While an item command runs nothing else may change the views or the items it uses.
    if (isBusy() || isNotYetThere(command))
        return false;
    // Column 0 can never be toggled, so it is always disabled. For example, FirstColumn gives
    // false and FirstColumn + 2 gives true outside search results.
    const int column = command - command::FirstColumn;
    // Search results have columns of their own.
    if (column >= 0 && column < static_cast<int>(kMaxColumns))
        return column > 0 && !m_searchFolder;
    const int arrange = command - command::FirstArrange;
    if (arrange >= 0 && arrange < static_cast<int>(kMaxColumns))
        return true;
    if (command >= command::FirstOpenWith && command <= command::LastOpenWith) {
        const auto items = selectedItems();
        return items.size() == 1 && pidl::isFileSystem(*items.front());
    }
    if ((command >= command::FirstBookmark && command <= command::LastBookmark) ||
        (command >= command::FirstSendTo && command <= command::LastSendTo))
        return folderEntryAvailable(command);
    if (command == command::EditBookmarks || command == command::EditSendTo)
        return m_app.mode == Mode::Explorer;
    switch (command) {
        case command::Up:
            // Enabled when the selected tree node has a parent.
            return ui::sendMessage(m_treeWindow, tv::msg::GetNextItem, tv::tvgn::Parent,
                                   static_cast<ui::LParam>(selectedNode())) != 0;
        case command::SelectAll:
        case command::InvertSelection:
            // SelectAll and InvertSelection need at least one item in the list.
            return m_list && m_list->GetItem(0) != nullptr;
        case command::Open:
            return !selectedItems().empty();
        case command::Back:
            return m_history.canGoBack();
        case command::Forward:
            return m_history.canGoForward();
        case command::Run:
            return true;
        case command::OpenWith:
        case command::View: {
            const auto items = selectedItems();
            // Needs exactly one selected item that is neither a directory nor a recycle item.
            return items.size() == 1 && !(items.front()->attributes & fs::attr::Directory) &&
                   !(items.front()->attributes & pidl::RecycleItem);
        }
        case command::Rename: {
            // With a split layout and the tree focused, rename targets the current folder;
            // otherwise it targets the list's focused item. The mask goes in with Rename set, and
            // the folder clears the bits the item lacks.
            const Pidl* item =
                m_layout.split && ui::getFocus() == m_treeWindow ? m_currentFolder : focusedItem();
            if (!item || !item->folder)
                return false;
            std::uint32_t mask = shell::can::Rename;
            item->folder->GetCapabilities(1, &item, &mask);
            return (mask & shell::can::Rename) != 0;
        }
        case command::SecondToolbar:
            return m_app.mode == Mode::Explorer;
        case command::NewFolder: {
            // NewFolder is asked of the current folder as the single item.
            Pidl* folder[] = {m_currentFolder};
            return m_currentFolder && itemCommandApplies(core::command::NewFolder, folder);
        }
        case command::Receive:
        case command::MapDrive:
        case command::DisconnectDrive:
        case command::NetworkDrop:
            return true;
        case command::SendDrop:
            return m_app.mode == Mode::Explorer && !selectionOrFolder().empty();
        case command::Copy:
        case command::Cut:
        case command::CopyTo:
        case command::MoveTo: {
            // Copy and CopyTo ask about copying; Cut and MoveTo ask about moving. Either way the
            // subject is the selection, or the folder when nothing is selected.
            const auto items = selectionOrFolder();
            const bool copy = command == command::Copy || command == command::CopyTo;
            return !items.empty() &&
                   itemCommandApplies(copy ? core::command::Copy : core::command::Move, items);
        }
        case command::Paste:
        case command::PasteShortcut:
            return canPaste();
        case command::ViewDetails:
        case command::ViewSmallIcons:
        case command::ViewLargeIcons:
        case command::ViewList:
        case command::AutoArrange:
        case command::ShowHeader:
        case command::DateAndTime:
            return !m_searchFolder;
        case command::Home:
        case command::SysInfo:
        case command::Refresh:
        case command::Options:
        case command::ShowFolderBar:
        case command::ShowTree:
        case command::MultiSelect:
        case command::DragMode:
        case command::DropCopy:
        case command::DropMove:
        case command::About:
        case command::Help:
        case command::Find:
            return true;
        case command::DownloadUpdate:
            // Enabled only in explorer mode and when the updater file's attributes can be read,
            // which means the file exists.
            return m_app.mode == Mode::Explorer && fs::getAttributes(updaterPath()).ok();
        default:
            break;
    }
    // Commands not handled above may be file-operation commands, asked of the current selection.
    if (isItemCommand(command)) {
        const auto items = selectedItems();
        return itemCommandApplies(static_cast<std::uint32_t>(command), items);
    }
    return false;
}

// The menu bar's buttons are refreshed from the same table that created them. The second toolbar's
// buttons are read back by index, and separators are skipped.
void MainFrame::updateCommandStates() {
    if (m_menuBar != ui::kNoWindow) {
        for (int id : m_app.mode == Mode::Explorer ? std::span<const int>(kExplorerButtons)
                                                   : std::span<const int>(kRegistryButtons)) {
            ui::sendMessage(m_menuBar, ui::tb::EnableButton, static_cast<ui::WParam>(id),
                            isCommandEnabled(id) ? 1 : 0);
        }
    }
    if (m_secondToolbar == ui::kNoWindow)
        return;
    const auto count = static_cast<int>(ui::sendMessage(m_secondToolbar, ui::tb::ButtonCount));
    for (int index = 0; index < count; ++index) {
        ui::ToolbarButton button;
        ui::sendMessage(m_secondToolbar, ui::tb::GetButton, static_cast<ui::WParam>(index),
                        reinterpret_cast<ui::LParam>(&button));
        if (button.style != ui::tbstyle::Separator)
            ui::sendMessage(m_secondToolbar, ui::tb::EnableButton,
                            static_cast<ui::WParam>(button.command),
                            isCommandEnabled(button.command) ? 1 : 0);
    }
}

// True when the current root's item supports the file-operation Find, which is the root's own
// search.
bool MainFrame::rootSearches() const {
    if (!m_currentRoot || !m_currentRoot->item)
        return false;
    Pidl* root[] = {m_currentRoot->item};
    return itemCommandApplies(core::command::Find, root);
}

// Runs for each menu as it drops. Each step first looks for an entry that marks its drop-down, so
// only the matching menu is changed.
void MainFrame::prepareMenu(ui::MenuHandle menu) {
    fillFolderMenus(menu);
    // The send menu offers Bluetooth only where it can send.
    if (ui::menuItemPosition(menu, core::command::Bluetooth) >= 0 &&
        !isCommandEnabled(static_cast<int>(core::command::Bluetooth)))
        ui::deleteMenu(menu, core::command::Bluetooth, ui::mf::ByCommand);
    // The file menu: the current root's own entries above its first fixed entry.
    const int fixed = ui::menuItemPosition(
        menu, m_app.mode == Mode::Explorer ? command::Receive : command::Options);
    if (fixed >= 0 && m_currentRoot && m_currentRoot->item && m_currentRoot->item->folder) {
        // Deleting position 0 fixed times removes every entry above the fixed one. For example,
        // fixed 3 means three deletes. The root's file-operation object then adds its background
        // entries at the top.
        for (int position = 0; position < fixed; ++position)
            ui::deleteMenu(menu, 0, ui::mf::ByPosition);
        Pidl* root[] = {m_currentRoot->item};
        auto operation = core::createItemObject<ZShellFileOperation>(
            *m_currentRoot->item->folder, m_window, root, shell::object::FileOperation);
        if (operation)
            operation->AddMenuItems(menu, 0, core::fileop::BackgroundMenu);
    }
    // The edit menu ends with the program's find, or the search of a root that has its own.
    const int select = ui::menuItemPosition(menu, command::MultiSelect);
    if (select < 0)
        return;
    // Everything after MultiSelect is removed before the entries are added back, so repeated
    // openings do not stack find entries.
    while (ui::menuItemCount(menu) > select + 1)
        ui::deleteMenu(menu, static_cast<std::uint32_t>(select + 1), ui::mf::ByPosition);
    ui::appendMenu(menu, ui::mf::Separator, 0);
    static constexpr int kRootSearch[] = {command::ModuleFind, command::ModuleFindNext};
    static constexpr int kProgramFind[] = {command::Find};
    for (int id :
         rootSearches() ? std::span<const int>(kRootSearch) : std::span<const int>(kProgramFind))
        ui::appendMenu(menu, ui::mf::String, static_cast<std::uintptr_t>(id),
                       support::loadText(static_cast<std::uint32_t>(id)));
}

// Greys or enables every entry of the menu as isCommandEnabled decides. Entries with id 0 or -1,
// and the Cancel entry, are skipped. It then sets the checkmarks. The count is taken after
// prepareMenu, so it covers the entries prepareMenu added.
void MainFrame::onInitMenu(ui::MenuHandle menu) {
    prepareMenu(menu);
    const int count = ui::menuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto id = static_cast<std::uint32_t>(ui::menuItemId(menu, position));
        if (id == 0 || id == static_cast<std::uint32_t>(-1) || id == ui::id::Cancel)
            continue;
        ui::enableMenuItem(
            menu, id,
            ui::mf::ByCommand |
                (isCommandEnabled(static_cast<int>(id)) ? ui::mf::Enabled : ui::mf::Grayed));
    }
    const auto check = [&](int id, bool on) {
        ui::checkMenuItem(menu, static_cast<std::uint32_t>(id),
                          ui::mf::ByCommand | (on ? ui::mf::Checked : ui::mf::Unchecked));
    };
    check(command::ShowFolderBar, m_options.view.showDirLine != 0);
    check(command::ShowTree, m_options.view.showTree != 0);
    check(command::ShowHeader, m_options.view.hideHeader == 0);
    check(command::AutoArrange, m_options.view.autoArrange != 0);
    const auto modes =
        static_cast<std::uint32_t>(ui::sendMessage(m_listWindow, lv::msg::GetExtendedStyle));
    check(command::MultiSelect, (modes & core::shelllist::mode::TapToggles) != 0);
    check(command::DragMode, (modes & core::shelllist::mode::DragReports) != 0);
    // The view style is the offset from ViewDetails. For example, columnStyle 2 checks ViewDetails
    // + 2, and style 0 is details.
    ui::checkMenuRadioItem(menu, command::ViewDetails, command::ViewList,
                           command::ViewDetails + m_options.view.columnStyle, ui::mf::ByCommand);
    // A root that only has a detailed view greys the other styles. This overrides the enable pass
    // above.
    const bool detailsOnly = m_currentRoot && m_currentRoot->record.detailedViewOnly;
    for (int style = command::ViewSmallIcons; style <= command::ViewList; ++style) {
        ui::enableMenuItem(menu, static_cast<std::uint32_t>(style),
                           ui::mf::ByCommand | (detailsOnly ? ui::mf::Grayed : ui::mf::Enabled));
    }
    // The header option only applies in style 0.
    ui::enableMenuItem(
        menu, command::ShowHeader,
        ui::mf::ByCommand | (m_options.view.columnStyle == 0 ? ui::mf::Enabled : ui::mf::Grayed));
    // The column pop-ups are made from the current root's column provider.
    for (int position = 0; position < count; ++position) {
        const ui::MenuHandle sub = ui::subMenu(menu, position);
        if (sub == ui::kNoMenu || !m_columnProvider)
            continue;
        // A pop-up counts as the column or arrange pop-up when it holds FirstColumn or
        // FirstArrange. It is emptied and rebuilt from the provider, which stops at the first
        // column it does not return.
        const bool columns = ui::menuState(sub, command::FirstColumn, ui::mf::ByCommand) >= 0;
        const bool arrange = ui::menuState(sub, command::FirstArrange, ui::mf::ByCommand) >= 0;
        if (!columns && !arrange)
            continue;
        while (ui::menuItemCount(sub) > 0)
            ui::deleteMenu(sub, 0, ui::mf::ByPosition);
        const auto sortType = static_cast<std::uint32_t>(
            ui::sendMessage(m_listWindow, core::shelllist::msg::GetSortColumn));
        bool hasDate = false;
        for (int index = 0; index < static_cast<int>(kMaxColumns); ++index) {
            char16_t text[kColumnTextRoom] = {};
            ZListColumn column{};
            column.mask = listColumn::Text | listColumn::Order;
            column.text = text;
            column.textMax = kColumnTextRoom;
            if (m_columnProvider->GetColumn(index, &column) != 0)
                break;
            // A column's order holds its item text type. That type is compared with Date and with
            // the list's sort column.
            const auto type = static_cast<std::uint32_t>(column.order);
            hasDate = hasDate || type == shell::itemText::Date;
            if (columns) {
                const bool shown = m_columns.shows(static_cast<std::size_t>(index));
                // The column pop-up checks the columns shown and greys column 0, which cannot be
                // hidden. The arrange pop-up checks the column the list is sorted by.
                ui::appendMenu(sub,
                               (shown ? ui::mf::Checked : 0) | (index == 0 ? ui::mf::Grayed : 0),
                               static_cast<std::uintptr_t>(command::FirstColumn + index), text);
            } else {
                ui::appendMenu(sub, type == sortType ? ui::mf::Checked : 0,
                               static_cast<std::uintptr_t>(command::FirstArrange + index), text);
            }
        }
        // The date-and-time entry appears only when some column holds dates. It is checked when
        // full times are shown.
        if (columns && hasDate) {
            ui::appendMenu(sub, m_columns.showDateOnly ? 0 : ui::mf::Checked, command::DateAndTime,
                           support::loadText(static_cast<std::uint32_t>(command::DateAndTime)));
        }
    }
}

// Returns true when the key has been used. Escape ends a drag first. Control combinations are
// always consumed, even unknown ones. With Alt, only keys from the Alt table are consumed. Tab is
// always consumed, and swaps the focus only in the split layout.
bool MainFrame::onKey(std::uint32_t key) {
    if (key == ui::vk::Escape && m_drag) {
        endDrag();
        return true;
    }
    // Returns 0 for a key not in the table, so no command id may be 0.
    const auto find = [key](std::span<const KeyCommand> table) -> int {
        for (const KeyCommand& entry : table) {
            if (entry.key == key)
                return entry.command;
        }
        return 0;
    };
    if (ui::isKeyDown(ui::vk::Control)) {
        // Ctrl+F becomes the root's own search when the root has one. Ctrl+L focuses the folder
        // bar only while the bar is shown.
        if (const int id = find(kControlKeys))
            runKeyCommand(id == command::Find && rootSearches() ? command::ModuleFind : id);
        else if (key == 'L' && m_options.view.showDirLine)
            ui::setFocus(m_bar);
        return true;
    }
    if (ui::isKeyDown(ui::vk::Menu)) {
        if (const int id = find(kAltKeys)) {
            runKeyCommand(id);
            return true;
        }
        return false;
    }
    if (key == ui::vk::Tab) {
        if (m_layout.split)
            ui::setFocus(ui::getFocus() == m_treeWindow ? m_listWindow : m_treeWindow);
        return true;
    }
    // Shift+Delete destroys instead of recycling, after the same question.
    if (key == ui::vk::Delete && ui::isKeyDown(ui::vk::Shift)) {
        if (isCommandEnabled(command::Delete)) {
            const auto items = selectedItems();
            // Runs the same delete as the Delete command, with the permanent flag added.
            runItemCommand(core::command::Delete, items, nullptr, true,
                           core::fileop::PermanentDelete);
        } else {
            ui::beep();
        }
        return true;
    }
    // The list and the tree edit their labels on F2 themselves.
    const ui::WindowHandle focus = ui::getFocus();
    if (key == ui::vk::F2 && (focus == m_listWindow || focus == m_treeWindow))
        return false;
    if (const int id = find(kPlainKeys)) {
        runKeyCommand(id);
        return true;
    }
    return false;
}

// Keys run a command only when it is enabled; otherwise they beep.
void MainFrame::runKeyCommand(int command) {
    if (isCommandEnabled(command))
        runCommand(command);
    else
        ui::beep();
}

// Exit skips the enable check and goes to exitNow, which defers while busy. Every other command is
// checked again here, since a menu or key may act on an old state. The ranges are handled before
// the switch.
void MainFrame::runCommand(int command) {
    if (command == command::Exit) {
        exitNow();
        return;
    }
    if (!isCommandEnabled(command))
        return;
    const int column = command - command::FirstColumn;
    // DateAndTime is left to the switch below.
    if (column > 0 && column < static_cast<int>(kMaxColumns) && command != command::DateAndTime) {
        toggleColumn(static_cast<std::size_t>(column));
        return;
    }
    if (command >= command::FirstOpenWith && command <= command::LastOpenWith) {
        openWith(command - command::FirstOpenWith);
        return;
    }
    if (command >= command::FirstBookmark && command <= command::LastBookmark) {
        openBookmark(static_cast<std::size_t>(command - command::FirstBookmark));
        return;
    }
    if (command >= command::FirstSendTo && command <= command::LastSendTo) {
        sendToTarget(static_cast<std::size_t>(command - command::FirstSendTo));
        return;
    }
    if (command == command::EditBookmarks || command == command::EditSendTo) {
        editFolderList(command == command::EditSendTo);
        return;
    }
    const int arrange = command - command::FirstArrange;
    if (arrange >= 0 && arrange < static_cast<int>(kMaxColumns)) {
        // Asks the provider for the column's type, sorts the list by it, and reads back the column
        // the list actually sorts by.
        ZListColumn info{};
        info.mask = listColumn::Order;
        if (m_columnProvider && m_columnProvider->GetColumn(arrange, &info) == 0) {
            ui::sendMessage(m_listWindow, core::shelllist::msg::SortBy,
                            static_cast<ui::WParam>(info.order), 0);
            m_columns.sortColumn = static_cast<std::uint32_t>(
                ui::sendMessage(m_listWindow, core::shelllist::msg::GetSortColumn));
        }
        return;
    }
    switch (command) {
        case command::SecondToolbar:
            m_options.view.secondToolbar = !m_options.view.secondToolbar;
            relayout();
            // The button states are refreshed along with the layout, so the second-toolbar button
            // shows the new option.
            updateCommandStates();
            break;
        case command::ViewDetails:
        case command::ViewSmallIcons:
        case command::ViewLargeIcons:
        case command::ViewList:
            applyViewStyle(command);
            break;
        case command::AutoArrange:
            m_options.view.autoArrange = !m_options.view.autoArrange;
            break;
        case command::ShowHeader:
            m_options.view.hideHeader = !m_options.view.hideHeader;
            applyListStyle();
            break;
        case command::DateAndTime:
            m_columns.showDateOnly = !m_columns.showDateOnly;
            setUpColumns(m_currentRoot);
            break;
        case command::Home:
            // Home selects the first root's tree node; without roots it does nothing.
            if (!m_roots.empty())
                ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::Caret,
                                static_cast<ui::LParam>(m_roots.front().node));
            break;
        case command::SelectAll: {
            lv::Item state;
            state.stateMask = lv::lvis::Selected;
            state.state = lv::lvis::Selected;
            // Index -1 applies the state to every item.
            ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(-1),
                            reinterpret_cast<ui::LParam>(&state));
            break;
        }
        case command::InvertSelection:
            invertSelection();
            break;
        case command::SysInfo: {
            const BusyScope busy(*this);
            ZShellGetSysInfoDialog(m_window);
            break;
        }
        case command::Refresh:
            // kNoItem is passed as the node to refresh; the list is then filled again.
            refreshTree(tv::kNoItem);
            fillList();
            break;
        case command::Up:
            goUp();
            break;
        case command::Back:
        case command::Forward:
            goBackOrForward(command == command::Back);
            break;
        case command::Open:
            // The enable check guarantees a non-empty selection, so front is safe to take here.
            openItem(selectedItems().front());
            break;
        case command::View:
            viewItem(selectedItems().front());
            break;
        case command::OpenWith:
            // -1 is passed here, where the OpenWith range passes an index counted from
            // FirstOpenWith.
            openWith(-1);
            break;
        case command::Run:
            showRun();
            break;
        case command::Rename:
            startRename();
            break;
        case command::Options:
            showOptions();
            break;
        case command::Find:
            showFind();
            break;
        case command::ShowFolderBar:
            m_options.view.showDirLine = !m_options.view.showDirLine;
            relayout();
            break;
        case command::ShowTree:
            m_options.view.showTree = !m_options.view.showTree;
            relayout();
            break;
        case command::MultiSelect:
        case command::DragMode: {
            const std::uint32_t bit = command == command::MultiSelect
                                          ? core::shelllist::mode::TapToggles
                                          : core::shelllist::mode::DragReports;
            const auto modes = static_cast<std::uint32_t>(
                ui::sendMessage(m_listWindow, lv::msg::GetExtendedStyle));
            // Only bit is in the mask. The value is bit when it was clear and 0 when it was set,
            // so only this mode flips. For example, with TapToggles set, 0 is written and the mode
            // turns off.
            ui::sendMessage(m_listWindow, lv::msg::SetExtendedStyle, bit, (modes & bit) ^ bit);
            break;
        }
        case command::NewFolder: {
            Pidl* folder[] = {m_currentFolder};
            runItemCommand(core::command::NewFolder, folder);
            break;
        }
        case command::Copy:
        case command::Cut:
            putOnClipboard(command == command::Copy);
            break;
        case command::Paste:
        case command::PasteShortcut:
            paste(command == command::PasteShortcut);
            break;
        case command::CopyTo:
        case command::MoveTo:
            copyOrMoveTo(command == command::MoveTo);
            break;
        case command::MapDrive:
        case command::DisconnectDrive:
            // The network root's folder serves them, with no items.
            runItemCommand(static_cast<std::uint32_t>(command), {}, nullptr, true);
            break;
        case command::NetworkDrop:
            showNetworkMenu();
            break;
        case command::SendDrop:
            showSendMenu();
            break;
        case command::Receive:
            // Documents come in through Bluetooth only: the platform here has no infrared.
            if (net::bluetooth::present())
                runItemCommand(core::command::Receive, {}, nullptr, true);
            else
                ui::messageBox(m_window, support::loadText(strings::ReceiveUnavailable),
                               support::loadText(m_app.titleId),
                               ui::mb::Ok | ui::mb::IconAsterisk | ui::mb::Topmost);
            break;
        case command::About:
            // The version is split into its hundreds and its remainder. For example, 312 is shown
            // with 3 and 12.
            ui::messageBox(m_window,
                           support::formatText(strings::AboutText, support::loadText(m_app.titleId),
                                               static_cast<int>(kVersion / 100),
                                               static_cast<int>(kVersion % 100)),
                           support::loadText(strings::AboutCaption),
                           ui::mb::Ok | ui::mb::IconAsterisk);
            break;
        case command::DownloadUpdate:
            downloadUpdate();
            break;
        case command::Help:
            support::showHelp(m_window, {},
                              m_app.mode == Mode::RegistryEditor
                                  ? std::optional<WStringView>(kRegistryHelpTopic)
                                  : std::nullopt);
            break;
        default:
            // Any other command in the item range runs on the current selection.
            if (isItemCommand(command)) {
                const auto items = selectedItems();
                runItemCommand(static_cast<std::uint32_t>(command), items);
            }
            break;
    }
}

// Flips the selected state of every list item except parent-folder entries. XOR with Selected
// gives Selected for an unselected item and 0 for a selected one.
void MainFrame::invertSelection() {
    const auto count = static_cast<int>(ui::sendMessage(m_listWindow, lv::msg::GetItemCount));
    for (int index = 0; index < count; ++index) {
        if (const Pidl* item = m_list->GetItem(index);
            item && (item->attributes & pidl::ParentItem))
            continue;
        const auto state = static_cast<std::uint32_t>(
            ui::sendMessage(m_listWindow, lv::msg::GetItemState, static_cast<ui::WParam>(index),
                            lv::lvis::Selected));
        lv::Item change;
        change.stateMask = lv::lvis::Selected;
        change.state = (state & lv::lvis::Selected) ^ lv::lvis::Selected;
        ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(index),
                        reinterpret_cast<ui::LParam>(&change));
    }
}

// The history calls openHistoryEntry with the entry it moves to. The buttons are refreshed
// afterwards, because Back and Forward may have changed.
void MainFrame::goBackOrForward(bool back) {
    const auto open = [this](const NavigationHistory::Entry& entry) {
        return openHistoryEntry(entry);
    };
    if (back)
        m_history.goBack(open);
    else
        m_history.goForward(open);
    updateCommandStates();
}

void MainFrame::toggleColumn(std::size_t column) {
    // Each column has one bit in the mask. For example, column 3 flips 1u << 3, which is 8. The
    // mask is saved, then the columns are rebuilt and the list refilled.
    m_columns.showColumns ^= 1u << column;
    saveColumns();
    setUpColumns(m_currentRoot);
    fillList();
}

void MainFrame::goUp() {
    const auto node = selectedNode();
    // At the top of the tree there is no parent, and nothing happens.
    const auto parent = ui::sendMessage(m_treeWindow, tv::msg::GetNextItem, tv::tvgn::Parent,
                                        static_cast<ui::LParam>(node));
    if (parent == 0)
        return;
    // The folder just left is selected in the parent's list.
    m_pendingSelection = itemText(m_currentFolder, shell::itemText::NameWithExtension);
    ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::Caret, parent);
    // The messages the new selection causes are handled while m_pendingSelection still holds the
    // name. Clearing it afterwards keeps later fills from selecting it again.
    ui::pumpPendingMessages();
    m_pendingSelection.clear();
}

// While busy, only m_exitPending is set and the window stays open; otherwise the window is
// destroyed now.
void MainFrame::exitNow() {
    if (isBusy()) {
        m_exitPending = true;
        return;
    }
    ui::destroyWindow(m_window);
}

}  // namespace zavro::explorer
