// The main frame's commands: the menu bar and its buttons, the menus prepared as they drop, the
// keys, and the commands this window carries out.

#include "ExplorerIds.h"
#include "MainFrame.h"
#include "core/ColumnProvider.h"
#include "core/FileOperationObject.h"
#include "core/ObjectPtr.h"
#include "core/ShellTreeView.h"
#include "core/SysInfoDialog.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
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

constexpr int kLargeIcons = 32;
constexpr int kColumnTextRoom = 64;
constexpr WStringView kRegistryHelpTopic = u"Registry";

// The buttons beside the menu, in the order of the image strip.
constexpr int kExplorerButtons[] = {command::SecondToolbar, command::Up,    command::Cut,
                                    command::Copy,          command::Paste, command::Delete};
constexpr int kRegistryButtons[] = {command::Up,   command::Find,  command::Cut,
                                    command::Copy, command::Paste, command::Delete};

struct KeyCommand {
    std::uint32_t key;
    int command;
};

constexpr KeyCommand kControlKeys[] = {
    {'A', command::SelectAll}, {'C', command::Copy},   {'F', command::Find},
    {'H', command::Home},      {'P', command::Properties}, {'Q', command::Exit},
    {'R', command::Rename},    {'U', command::Up},     {'V', command::Paste},
    {'X', command::Cut},
};

// Commands this window carries out today; the others arrive with the file operations,
// bookmarks, find and the clipboard, and are shown greyed until then.
constexpr int kAvailable[] = {
    command::SecondToolbar, command::ViewDetails, command::ViewSmallIcons, command::ViewLargeIcons,
    command::ViewList,      command::AutoArrange, command::ShowHeader,     command::Home,
    command::SelectAll,     command::SysInfo,     command::Refresh,        command::Up,
    command::Options,       command::Open,        command::ShowFolderBar,  command::ShowTree,
    command::Delete,        command::Properties,  command::NewFolder,      command::Exit,
    command::Help,          command::DateAndTime, command::Find,
};

ui::Bitmap buttonImage(const ui::Bitmap& strip, int index, int side) {
    ui::Bitmap image = ui::Bitmap::create(side, side);
    ui::DeviceContext dc(image);
    dc.drawBitmap(strip, {0, 0, side, side}, {index * side, 0, (index + 1) * side, side});
    return image;
}

}  // namespace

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
        button.checked = button.command == command::SecondToolbar && m_options.view.secondToolbar;
        button.enabled = isCommandEnabled(button.command);
        if (strip && strip->height() > 0)
            button.image = buttonImage(*strip, static_cast<int>(index), strip->height());
        info.buttons.push_back(std::move(button));
    }
    m_menuBar = ui::createMenuBar(info);
    return m_menuBar != ui::kNoWindow;
}

bool MainFrame::isCommandEnabled(int command) const {
    const int column = command - command::FirstColumn;
    if (column >= 0 && column < static_cast<int>(kMaxColumns))
        return column > 0;
    const int arrange = command - command::FirstArrange;
    if (arrange >= 0 && arrange < static_cast<int>(kMaxColumns))
        return true;
    for (int available : kAvailable) {
        if (available != command)
            continue;
        switch (command) {
            case command::Up:
                return m_currentFolder && m_currentRoot && m_currentFolder != m_currentRoot->item;
            case command::SelectAll:
                return m_list && m_list->GetItem(0) != nullptr;
            case command::SecondToolbar:
                return m_app.mode == Mode::Explorer;
            default:
                return true;
        }
    }
    return false;
}

void MainFrame::onInitMenu(ui::MenuHandle menu) {
    const int count = ui::menuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto id = static_cast<std::uint32_t>(ui::menuItemId(menu, position));
        if (id == 0 || id == static_cast<std::uint32_t>(-1))
            continue;
        ui::enableMenuItem(menu, id,
                           ui::mf::ByCommand | (isCommandEnabled(static_cast<int>(id))
                                                    ? ui::mf::Enabled
                                                    : ui::mf::Grayed));
    }
    const auto check = [&](int id, bool on) {
        ui::checkMenuItem(menu, static_cast<std::uint32_t>(id),
                          ui::mf::ByCommand | (on ? ui::mf::Checked : ui::mf::Unchecked));
    };
    check(command::ShowFolderBar, m_options.view.showDirLine != 0);
    check(command::ShowTree, m_options.view.showTree != 0);
    check(command::ShowHeader, m_options.view.hideHeader == 0);
    check(command::AutoArrange, m_options.view.autoArrange != 0);
    ui::checkMenuRadioItem(menu, command::ViewDetails, command::ViewList,
                           command::ViewDetails + m_options.view.columnStyle,
                           ui::mf::ByCommand);
    const bool detailsOnly = m_currentRoot && m_currentRoot->record.detailedViewOnly;
    for (int style = command::ViewSmallIcons; style <= command::ViewList; ++style) {
        ui::enableMenuItem(menu, static_cast<std::uint32_t>(style),
                           ui::mf::ByCommand | (detailsOnly ? ui::mf::Grayed : ui::mf::Enabled));
    }
    ui::enableMenuItem(menu, command::ShowHeader,
                       ui::mf::ByCommand | (m_options.view.columnStyle == 0 ? ui::mf::Enabled
                                                                            : ui::mf::Grayed));
    // The column pop-ups are made from the current root's column provider.
    for (int position = 0; position < count; ++position) {
        const ui::MenuHandle sub = ui::subMenu(menu, position);
        if (sub == ui::kNoMenu || !m_columnProvider)
            continue;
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
            const auto type = static_cast<std::uint32_t>(column.order);
            hasDate = hasDate || type == shell::itemText::Date;
            if (columns) {
                const bool shown = m_columns.shows(static_cast<std::size_t>(index));
                ui::appendMenu(sub,
                               (shown ? ui::mf::Checked : 0) | (index == 0 ? ui::mf::Grayed : 0),
                               static_cast<std::uintptr_t>(command::FirstColumn + index), text);
            } else {
                ui::appendMenu(sub, type == sortType ? ui::mf::Checked : 0,
                               static_cast<std::uintptr_t>(command::FirstArrange + index), text);
            }
        }
        if (columns && hasDate) {
            ui::appendMenu(sub, m_columns.showDateOnly ? 0 : ui::mf::Checked,
                           command::DateAndTime, support::loadText(static_cast<std::uint32_t>(command::DateAndTime)));
        }
    }
}

bool MainFrame::onKey(std::uint32_t key) {
    if (ui::isKeyDown(ui::vk::Control)) {
        for (const KeyCommand& entry : kControlKeys) {
            if (entry.key == key) {
                if (isCommandEnabled(entry.command))
                    runCommand(entry.command);
                return true;
            }
        }
        return true;
    }
    switch (key) {
        case ui::vk::Tab:
            if (m_layout.split)
                ui::setFocus(ui::getFocus() == m_treeWindow ? m_listWindow : m_treeWindow);
            return true;
        case ui::vk::Delete:
            if (isCommandEnabled(command::Delete))
                runCommand(command::Delete);
            return true;
        default:
            return false;
    }
}

void MainFrame::runCommand(int command) {
    if (!isCommandEnabled(command))
        return;
    const int column = command - command::FirstColumn;
    if (column > 0 && column < static_cast<int>(kMaxColumns) && command != command::DateAndTime) {
        toggleColumn(static_cast<std::size_t>(column));
        return;
    }
    const int arrange = command - command::FirstArrange;
    if (arrange >= 0 && arrange < static_cast<int>(kMaxColumns)) {
        ZListColumn info{};
        info.mask = listColumn::Order;
        if (m_columnProvider && m_columnProvider->GetColumn(arrange, &info) == 0) {
            ui::sendMessage(m_listWindow, core::shelllist::msg::SortBy,
                            static_cast<ui::WParam>(info.order), 0);
            m_columns.sortColumn = static_cast<std::uint32_t>(arrange);
        }
        return;
    }
    switch (command) {
        case command::SecondToolbar:
            m_options.view.secondToolbar = !m_options.view.secondToolbar;
            relayout();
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
            if (!m_roots.empty())
                ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::Caret,
                                static_cast<ui::LParam>(m_roots.front().node));
            break;
        case command::SelectAll: {
            lv::Item state;
            state.stateMask = lv::lvis::Selected;
            state.state = lv::lvis::Selected;
            ui::sendMessage(m_listWindow, lv::msg::SetItemState, static_cast<ui::WParam>(-1),
                            reinterpret_cast<ui::LParam>(&state));
            break;
        }
        case command::SysInfo: {
            const BusyScope busy(*this);
            ZShellGetSysInfoDialog(m_window);
            break;
        }
        case command::Refresh:
            ui::sendMessage(m_treeWindow, core::shellTree::msg::Refresh, 0, 0);
            fillList();
            break;
        case command::Up:
            goUp();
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
        case command::Delete:
        case command::Properties:
        case command::NewFolder:
            runItemCommand(static_cast<std::uint32_t>(command));
            break;
        case command::Help:
            support::showHelp(m_window, {},
                              m_app.mode == Mode::RegistryEditor
                                  ? std::optional<WStringView>(kRegistryHelpTopic)
                                  : std::nullopt);
            break;
        case command::Exit:
            exitNow();
            break;
        default:
            break;
    }
}

void MainFrame::toggleColumn(std::size_t column) {
    m_columns.showColumns ^= 1u << column;
    saveColumns();
    setUpColumns(m_currentRoot);
    fillList();
}

void MainFrame::goUp() {
    const auto node = selectedNode();
    const auto parent = ui::sendMessage(m_treeWindow, tv::msg::GetNextItem, tv::tvgn::Parent,
                                        static_cast<ui::LParam>(node));
    if (parent != 0)
        ui::sendMessage(m_treeWindow, tv::msg::SelectItem, tv::tvgn::Caret, parent);
}

void MainFrame::runItemCommand(std::uint32_t command) {
    if (!m_currentFolder || !m_currentFolder->folder)
        return;
    std::vector<Pidl*> items;
    if (command != core::command::NewFolder) {
        for (int index = -1;;) {
            index = static_cast<int>(ui::sendMessage(m_listWindow, lv::msg::GetNextItem,
                                                     static_cast<ui::WParam>(index),
                                                     lv::lvni::Selected));
            if (index < 0)
                break;
            if (Pidl* item = m_list->GetItem(index);
                item && !(item->attributes & pidl::ParentItem))
                items.push_back(item);
        }
        if (items.empty())
            return;
    }
    // The command pumps messages while it runs (questions, progress): the list's items stay
    // alive until it ends, whatever the user does meanwhile.
    const BusyScope busy(*this);
    ZShellFolder& folder = command == core::command::NewFolder ? *m_currentFolder->folder
                                                              : *items.front()->folder;
    std::span<Pidl* const> selection(items);
    if (command == core::command::NewFolder)
        selection = std::span<Pidl* const>(&m_currentFolder, 1);
    auto operation = core::createItemObject<ZShellFileOperation>(folder, m_window, selection,
                                                                 shell::object::FileOperation);
    if (!operation || operation->QueryCommand(command) != 0)
        return;
    (void)operation->InvokeCommand(command, m_currentFolder, 0);
    m_refillPending = true;
}

void MainFrame::exitNow() {
    if (isBusy()) {
        m_exitPending = true;
        return;
    }
    ui::destroyWindow(m_window);
}

}  // namespace zavro::explorer
