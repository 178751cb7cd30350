// The open dialog: the files of one folder in the core's list, filtered by the chosen type.
#include <memory>

#include "FileDialogCommon.h"
#include "FolderBarState.h"
#include "OpenDialogCommands.h"
#include "OpenDialogSettings.h"
#include "core/CoreExports.h"
#include "core/CoreStrings.h"
#include "core/FileOperationObject.h"
#include "core/FileOperations.h"
#include "core/FolderBar.h"
#include "core/ObjectPtr.h"
#include "core/ShellListView.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

namespace lv = ui::listview;
using namespace fileDialog;
namespace cmd = openDialog::cmd;

// The list view is released through its own Destroy rather than delete.
struct ListDeleter {
    void operator()(ZShellListView* list) const noexcept { list->Destroy(); }
};

// The list views in the order of "ColumnStyle".
constexpr std::uint32_t kViews[] = {lv::style::Report, lv::style::List, lv::style::SmallIcon,
                                    lv::style::Icon};
// Parallel to kViews: index i in both stands for "ColumnStyle" value i, so updateMenus and
// runViewCommand translate between command and stored style by position.
constexpr int kViewCommands[] = {cmd::Details, cmd::List, cmd::SmallIcons, cmd::LargeIcons};

struct SortCommand {
    int command;
    std::uint32_t textType;
};
// SortByName's DisplayName is what gets stored; the list is sorted by nameType instead, so a name
// sort follows the name column's text type.
constexpr SortCommand kSorts[] = {{cmd::SortByName, shell::itemText::DisplayName},
                                  {cmd::SortBySize, shell::itemText::Size},
                                  {cmd::SortByDate, shell::itemText::Date},
                                  {cmd::SortByType, shell::itemText::TypeName}};

// Column widths in 1/240 of the screen width: normal font, small font.
constexpr int kWidths[2][3] = {{120, 48, 60}, {108, 50, 70}};

// Per-dialog state, owned by the dialog window once start hands it over; record is the caller's
// structure that accept and close write into.
struct OpenState : ui::WindowState {
    ZOpenFileName* record = nullptr;
    std::vector<FileType> types;
    WString patterns;  // the current type's, NUL-separated
    OpenDialogSettings settings;
    bool withAllFolders = true;
    std::unique_ptr<ZShellListView, ListDeleter> list;
    ui::WindowHandle listWindow{};
    WString folder;
    ItemPtr folderItem;
};

OpenState* stateOf(ui::WindowHandle dialog) {
    return ui::dialogStateOf<OpenState>(dialog);
}

bool isFolder(const Pidl& item) {
    return item.attributes & fs::attr::Directory;
}

// The root "\\" is accepted without a lookup; any other path must be found and carry the directory
// attribute.
bool isExistingFolder(WStringView path) {
    if (path == u"\\")
        return true;
    fs::FindData data;
    return fs::FileFinder::findFirst(path, data) && (data.attributes & fs::attr::Directory);
}

std::uint32_t nameType(const OpenDialogSettings& settings) {
    return settings.showFileExt ? shell::itemText::NameWithExtension : shell::itemText::DisplayName;
}

void setColumns(OpenState& state) {
    // Deletes column 0 until the list refuses, so setColumns can rebuild all columns after a font
    // or extension change.
    while (ui::sendMessage(state.listWindow, lv::msg::DeleteColumn, 0))
        ;
    const int screenWidth = ui::screenSize().cx;
    const int(&widths)[3] = kWidths[state.settings.smallFont ? 1 : 0];
    // Example: on a 480 px wide screen with the normal font the name, size and date columns get
    // 120*480/240 = 240, 96 and 120 px.
    const auto width = [&](int units) { return units * screenWidth / 240; };
    const WString name = support::loadText(strings::ColumnName);
    const WString size = support::loadText(strings::ColumnName + 1);
    const WString time = support::loadText(strings::ColumnName + 2);
    state.list->InsertColumn(0, nameType(state.settings), lv::lvcfmt::Left, width(widths[0]),
                             name.c_str());
    state.list->InsertColumn(1, shell::itemText::Size, lv::lvcfmt::Right, width(widths[1]),
                             size.c_str());
    state.list->InsertColumn(2, shell::itemText::Date, lv::lvcfmt::Right, width(widths[2]),
                             time.c_str());
}

void applyView(OpenState& state) {
    // A stored style outside 0..3 falls back to Report.
    const std::uint32_t view =
        kViews[state.settings.columnStyle < std::size(kViews) ? state.settings.columnStyle : 0];
    auto style = static_cast<std::uint32_t>(ui::getWindowLong(state.listWindow, ui::wl::Style));
    // The view type and header bits are cleared before the new view is set, so switching views
    // leaves no old bits behind.
    style = (style & ~(lv::style::TypeMask | lv::style::NoColumnHeader)) | view;
    if (state.settings.hideHeader)
        style |= lv::style::NoColumnHeader;
    // Multi-select is only ever restricted here: single-select is added when the record does not
    // allow several files.
    if (!(state.record->flags & flag::AllowMultiSelect))
        style |= lv::style::SingleSel;
    ui::setWindowLong(state.listWindow, ui::wl::Style, static_cast<std::intptr_t>(style));
}

// A stored 0, DisplayName or NameWithExtension all become the name column's current type, so
// toggling extensions keeps a name sort matching that column.
std::uint32_t sortType(const OpenState& state) {
    const std::uint32_t stored = state.settings.sortColumn;
    // Name sorts by the name column's own type.
    if (stored == 0 || stored == shell::itemText::DisplayName ||
        stored == shell::itemText::NameWithExtension)
        return nameType(state.settings);
    return stored;
}

void fillList(OpenState& state) {
    // Files, ROM and read-only items always; folders with a parent entry, and hidden and system
    // items, only when the settings or the record's flags ask for them.
    std::uint32_t flags = shell::enumerate::Files | shell::enumerate::Rom |
                          shell::enumerate::ReadOnly | shell::enumerate::PatternList;
    if (state.settings.showFolders)
        flags |= shell::enumerate::Folders | shell::enumerate::ParentItem;
    if (state.settings.showHiddenFiles || (state.record->flags & flag::ShowHidden))
        flags |= shell::enumerate::Hidden | shell::enumerate::System;
    // The enumeration lower-cases the list in place: it gets a copy.
    WString patterns = state.patterns;
    // Without a folder item the list is left as it is.
    if (state.folderItem)
        state.list->Fill(state.folderItem.get(), flags, sortType(state), patterns.data(), nullptr);
}

void showFolder(ui::WindowHandle dialog, OpenState& state, WString folder, bool tellOwner) {
    Pidl* item = nullptr;
    // If no item can be made for the path, folder, list and folder bar stay unchanged.
    if (ZShellCreateFilePidl(folder.c_str(), &item) != 0 || !item)
        return;
    // folderItem takes the new item in place of the previous one, and the folder bar is given the
    // same pointer.
    state.folderItem.reset(item);
    state.folder = std::move(folder);
    ui::sendDialogItemMessage(dialog, control::OpenFolderBar, folderBar::msg::SetItem, 0,
                              reinterpret_cast<ui::LParam>(item));
    fillList(state);
    // start passes tellOwner false, so the owner hears only of later navigation.
    if (tellOwner)
        notifyOwner(dialog, *state.record, notify::FolderChange, state.folder.c_str());
}

void takeType(OpenState& state, std::uint32_t index) {
    // index is 1-based, as from selectedType: 1 takes types[0]; 0 or a value past the list shows
    // every file through "*.*".
    state.patterns = index >= 1 && index <= state.types.size()
                         ? patternList(state.types[index - 1].patterns)
                         : patternList(u"*.*");
}

std::vector<Pidl*> selectedItems(const OpenState& state) {
    std::vector<Pidl*> items;
    // GetNextItem starts from -1 and each call continues after the last index, ending when it
    // returns a negative value.
    for (int index = -1; (index = static_cast<int>(ui::sendMessage(
                              state.listWindow, lv::msg::GetNextItem,
                              static_cast<ui::WParam>(index), lv::lvni::Selected))) >= 0;) {
        if (Pidl* item = state.list->GetItem(index))
            items.push_back(item);
    }
    return items;
}

WString pathOf(const Pidl& item) {
    char16_t buffer[1024] = {};
    const char16_t* text =
        item.folder ? item.folder->GetItemText(&item, shell::itemText::FullPath, buffer, 1024)
                    : nullptr;
    // Empty when the item has no folder or the folder gives no text.
    return text ? WString(text) : WString();
}

void close(ui::WindowHandle dialog, OpenState& state, int result) {
    // The chosen type and the view are stored on OK and Cancel alike, before the dialog ends.
    state.record->filterIndex = selectedType(dialog, control::OpenTypes);
    state.settings.save(state.withAllFolders);
    ui::endDialog(dialog, result);
}

// OK: the chosen files, not folders, into the record.
void accept(ui::WindowHandle dialog, OpenState& state, bool all) {
    std::vector<WString> paths;
    const auto take = [&](const Pidl* item) {
        if (!isFolder(*item))
            paths.push_back(pathOf(*item));
    };
    // all comes from the OpenAll button: every row is read by index until GetItem returns null;
    // otherwise only selected rows count.
    if (all) {
        for (int i = 0; const Pidl* item = state.list->GetItem(i); ++i)
            take(item);
    } else {
        for (const Pidl* item : selectedItems(state))
            take(item);
    }
    // A choice of only folders keeps the dialog open with a message.
    if (paths.empty()) {
        showMessage(dialog, strings::NoFileChosen, strings::Error,
                    ui::mb::Ok | ui::mb::IconExclamation);
        return;
    }
    ZOpenFileName& record = *state.record;
    bool written = false;
    // One path goes through writeSinglePath and sets customData to 1, several through
    // writeMultiplePaths; the dialog result is 1 only if the write succeeded.
    if (paths.size() == 1) {
        written = writeSinglePath(record, paths.front());
        record.customData = 1;
    } else {
        written = writeMultiplePaths(record, std::move(paths));
    }
    close(dialog, state, written ? 1 : 0);
}

void runItemCommand(ui::WindowHandle dialog, OpenState& state, std::uint32_t command,
                    const void* target) {
    const auto items = selectedItems(state);
    // One operation is built on the first selected item's folder for all selected items; with no
    // selection, or no folder, nothing happens.
    if (items.empty() || !items.front()->folder)
        return;
    if (auto operation = createItemObject<ZShellFileOperation>(
            *items.front()->folder, dialog, items, shell::object::FileOperation)) {
        // A QueryCommand result of 0 is taken to mean the command can run.
        if (operation->QueryCommand(command) == 0)
            operation->InvokeCommand(command, target, 0);
    }
    // The list is refilled whether or not the command ran, so renames and deletes show at once.
    fillList(state);
}

// Checks follow the settings, except the sort checks, which follow the list's current sort column
// as reported by the list.
void updateMenus(const OpenState& state, ui::MenuHandle menu) {
    const auto check = [&](int command, bool on) {
        ui::checkMenuItem(menu, static_cast<std::uint32_t>(command),
                          ui::mf::ByCommand | (on ? ui::mf::Checked : ui::mf::Unchecked));
    };
    const OpenDialogSettings& s = state.settings;
    check(cmd::ShowHeader, !s.hideHeader);
    check(cmd::ShowFolders, s.showFolders);
    check(cmd::ShowHidden, s.showHiddenFiles);
    check(cmd::ShowExtensions, s.showFileExt);
    check(cmd::SmallFont, s.smallFont);
    check(cmd::NormalFont, !s.smallFont);
    for (std::size_t i = 0; i < std::size(kViewCommands); ++i)
        check(kViewCommands[i], s.columnStyle == i);
    const auto sorted = static_cast<std::uint32_t>(
        ui::sendMessage(state.listWindow, shelllist::msg::GetSortColumn));
    for (const SortCommand& sort : kSorts)
        check(sort.command, sort.textType == sorted ||
                                (sort.command == cmd::SortByName && sorted == nameType(s)));
}

// The view commands; false for the others.
bool runViewCommand(OpenState& state, int command) {
    OpenDialogSettings& s = state.settings;
    const auto toggle = [](std::uint32_t& value) { value = value ? 0 : 1; };
    // Each case refreshes only what its setting touches: header and view changes restyle, folder
    // and hidden toggles refill, extension and font changes rebuild columns and then refill.
    switch (command) {
        case cmd::ShowHeader:
            toggle(s.hideHeader);
            applyView(state);
            return true;
        case cmd::ShowFolders:
            toggle(s.showFolders);
            fillList(state);
            return true;
        case cmd::ShowHidden:
            toggle(s.showHiddenFiles);
            fillList(state);
            return true;
        case cmd::ShowExtensions:
            toggle(s.showFileExt);
            setColumns(state);
            fillList(state);
            return true;
        case cmd::SmallFont:
        case cmd::NormalFont:
            // SmallFont and NormalFont set the flag rather than toggle it.
            s.smallFont = command == cmd::SmallFont;
            setColumns(state);
            fillList(state);
            return true;
        default:
            break;
    }
    for (std::size_t i = 0; i < std::size(kViewCommands); ++i)
        if (kViewCommands[i] == command) {
            s.columnStyle = static_cast<std::uint32_t>(i);
            applyView(state);
            return true;
        }
    for (const SortCommand& sort : kSorts)
        if (sort.command == command) {
            const std::uint32_t type =
                sort.command == cmd::SortByName ? nameType(s) : sort.textType;
            // The command's own text type is stored, which sortType maps back to the name column
            // type for a name sort, while the list is sorted by the resolved type.
            s.sortColumn = sort.textType;
            ui::sendMessage(state.listWindow, shelllist::msg::SortBy, type, 0);
            return true;
        }
    return false;
}

void showListMenu(ui::WindowHandle dialog, OpenState& state, ui::Point at) {
    // The menu is loaded for each use and destroyed right after tracking; its items are checked to
    // the current state before it is shown.
    const ui::MenuHandle menu = ui::loadMenu(support::textModule(), openDialog::kListMenu);
    if (menu == ui::kNoMenu)
        return;
    const ui::MenuHandle popup = ui::subMenu(menu, 0);
    updateMenus(state, popup);
    const int command = ui::trackPopupMenu(popup, ui::tpm::ReturnCmd, at, dialog);
    ui::destroyMenu(menu);
    // 0 means the menu was dismissed; view commands are handled and end here.
    if (command == 0 || runViewCommand(state, command))
        return;
    // Rename only starts label editing on the focused row; the new name comes back later as a
    // RenameItem notification, handled by renameItem.
    if (static_cast<std::uint32_t>(command) == command::Rename) {
        const int focused =
            static_cast<int>(ui::sendMessage(state.listWindow, lv::msg::GetNextItem,
                                             static_cast<ui::WParam>(-1), lv::lvni::Focused));
        if (focused >= 0)
            ui::sendMessage(state.listWindow, lv::msg::EditLabel, static_cast<ui::WParam>(focused));
        return;
    }
    // Any other command goes to a file operation on the selected items.
    runItemCommand(dialog, state, static_cast<std::uint32_t>(command), nullptr);
}

// A rename from the list: a name shown without its extension keeps the extension.
ui::LResult renameItem(ui::WindowHandle dialog, OpenState& state, const lv::DispInfo& info) {
    const auto* item = reinterpret_cast<const Pidl*>(info.item.lParam);
    if (!item || !info.item.text || !*info.item.text)
        return 0;
    WString name(info.item.text);
    // Example: with extensions hidden "notes.txt" shows as "notes"; typing "memo" finds no
    // extension, so ".txt" from the old path is appended, giving "memo.txt". Folders and names
    // typed with an extension pass unchanged.
    if (!state.settings.showFileExt && !isFolder(*item) && !hasExtension(name)) {
        const WString old = pathOf(*item);
        const auto dot = old.rfind(u'.');
        if (dot != WString::npos && hasExtension(old))
            name += WStringView(old).substr(dot);
    }
    runItemCommand(dialog, state, command::Rename, name.c_str());
    return 0;
}

// Questions of the file operations started from the menu.
ui::LResult confirm(ui::WindowHandle dialog, const OpenState& state, ZShellConfirmRecord& record) {
    // Rom and ReadOnly bits are masked so the question depends on the basic kind; FolderNotEmpty
    // is tested as a bit, Delete and Overwrite as exact values.
    const std::uint32_t plain = record.kind & ~(confirm::Rom | confirm::ReadOnly);
    std::uint32_t text = 0;
    if (plain & confirm::FolderNotEmpty)
        text = strings::ConfirmDeleteFolder;
    else if (plain == confirm::Delete)
        text = strings::ConfirmDeleteFiles;
    else if (plain == confirm::Overwrite)
        text = strings::ConfirmOverwrite;
    // Kinds with no question text are answered yes without asking.
    if (text == 0)
        return 1;
    // The caller's dialog title is used when it is set and not empty, else the Delete label.
    const WString caption = state.record->title && *state.record->title
                                ? WString(state.record->title)
                                : support::loadText(strings::LabelDelete);
    const bool yes = ui::messageBox(dialog, support::loadText(text), caption,
                                    ui::mb::YesNo | ui::mb::IconQuestion) == ui::id::Yes;
    // A Yes sets toAll to the kind plus Rom and ReadOnly, which the host's confirm reads as Yes to
    // all; a No leaves toAll untouched.
    if (yes)
        record.toAll = static_cast<std::int32_t>(record.kind | confirm::Rom | confirm::ReadOnly);
    return yes ? 1 : 0;
}

ui::LResult onNotify(ui::WindowHandle dialog, OpenState& state, ui::NotifyHeader* header) {
    // Only the file list's notifications are handled here.
    if (header->from != state.listWindow)
        return 0;
    ui::LResult result = 0;
    // The shell list view sees each notification first; when it handles one, its result is
    // returned through the dialog's message result.
    if (state.list->OnNotify(control::OpenList, header, &result)) {
        ui::setWindowLong(dialog, ui::wl::MessageResult, result);
        return 1;
    }
    const auto& notice = *reinterpret_cast<const lv::ListNotify*>(header);
    switch (header->code) {
        case shelllist::notify::ItemTapped:
        case shelllist::notify::ItemActivated: {
            const auto* item = reinterpret_cast<const Pidl*>(notice.lParam);
            if (!item)
                return 1;
            // A folder is opened; a file is accepted at once only in single-select mode, since
            // with multi-select a tap toggles its selection.
            if (isFolder(*item))
                showFolder(dialog, state, pathOf(*item), true);
            else if (!(state.record->flags & flag::AllowMultiSelect))
                accept(dialog, state, false);
            return 1;
        }
        case shelllist::notify::ContextMenu:
            // The notice's point is in list client coordinates and is converted to screen
            // coordinates for the pop-up.
            showListMenu(dialog, state, ui::clientToScreen(state.listWindow, notice.action));
            return 1;
        case shelllist::notify::RenameItem:
            // renameItem's result must go through the message result, since the procedure's return
            // only says the message was handled.
            ui::setWindowLong(dialog, ui::wl::MessageResult,
                              renameItem(dialog, state, *reinterpret_cast<lv::DispInfo*>(header)));
            return 1;
        default:
            return 0;
    }
}

bool start(ui::WindowHandle dialog, ZOpenFileName& record) {
    auto owned = std::make_unique<OpenState>();
    OpenState& state = *owned;
    state.record = &record;
    // With archives shown as folders, "ShowAllFolders" is neither loaded here nor saved in close.
    state.withAllFolders = !(record.flags & flag::ArchivesAsFolders);
    state.settings = OpenDialogSettings::load(state.withAllFolders);
    ZShellListView* list = nullptr;
    ZShellGetListView(&list);
    if (!list)
        return false;
    state.list.reset(list);
    state.listWindow = list->Attach(ui::getDialogItem(dialog, control::OpenList));
    // The state is handed to the dialog before the attach check, so it and the list it owns belong
    // to the dialog even when start fails.
    ui::setDialogState(dialog, std::move(owned));
    if (state.listWindow == ui::kNoWindow)
        return false;
    ui::sendMessage(state.listWindow, shelllist::msg::SetDeviceImages);
    ui::sendMessage(state.listWindow, lv::msg::SetExtendedStyle, lv::lvsex::FullRowSelect,
                    lv::lvsex::FullRowSelect);
    // With multi-select a tap toggles selection, and the OpenAll button is shown.
    if (record.flags & flag::AllowMultiSelect)
        ui::sendMessage(state.listWindow, lv::msg::SetExtendedStyle, shelllist::mode::TapToggles,
                        shelllist::mode::TapToggles);
    applyView(state);
    setColumns(state);
    ui::showWindow(ui::getDialogItem(dialog, control::OpenAll),
                   (record.flags & flag::AllowMultiSelect) ? ui::sw::Show : ui::sw::Hide);

    state.types = fileTypes(record.filter);
    fillTypeList(dialog, control::OpenTypes, state.types, record.filterIndex);
    // The type fillTypeList selects from filterIndex decides the first patterns, before any folder
    // is filled.
    takeType(state, selectedType(dialog, control::OpenTypes));

    // The folder comes from the record's file name; an empty or nonexistent one falls back to the
    // documents folder.
    WString folder = record.file ? initialFolder(record.file) : WString();
    if (folder.empty() || !isExistingFolder(folder))
        folder = documentsFolder();
    showFolder(dialog, state, std::move(folder), false);

    // A menu bar with the view menu is created unless the record asks for none.
    if (!(record.flags & flag::NoMenuBar))
        if (const ui::MenuHandle menu = ui::loadMenu(support::textModule(), openDialog::kViewMenu);
            menu != ui::kNoMenu)
            ui::createMenuBar({dialog, menu, {}});
    finishStart(dialog, record);
    return true;
}

void layOut(ui::WindowHandle dialog) {
    // Example: if 18 dialog units come to 36 px, OpenAll and Cancel are passed 9 and the list 36 +
    // 9 = 45.
    const int buttonRow = ui::dialogUnitsToPixels(dialog, {0, 0, 0, 18}).bottom;
    stretchControl(dialog, control::Heading);
    stretchControl(dialog, control::OpenTypes);
    keepAtBottom(dialog, control::OpenAll, buttonRow / 4);
    keepAtBottom(dialog, ui::id::Cancel, buttonRow / 4);
    stretchControl(dialog, control::OpenList, buttonRow + buttonRow / 4);
}

ui::LResult openProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    if (message == ui::msg::InitDialog) {
        // InitDialog's lParam is the record ZShellGetOpenFileName passed; a failed start ends the
        // dialog with 0.
        if (!start(dialog, *reinterpret_cast<ZOpenFileName*>(lParam)))
            ui::endDialog(dialog, 0);
        return 1;
    }
    OpenState* state = stateOf(dialog);
    // Until start stores the state, messages get default handling.
    if (!state)
        return 0;
    switch (message) {
        case ui::msg::Size:
            layOut(dialog);
            return 0;
        case ui::msg::Notify:
            return onNotify(dialog, *state, reinterpret_cast<ui::NotifyHeader*>(lParam));
        case ownerMessage::Confirm:
            // The file operation reads the answer from the message result: 1 for yes, 0 for no.
            ui::setWindowLong(
                dialog, ui::wl::MessageResult,
                confirm(dialog, *state, *reinterpret_cast<ZShellConfirmRecord*>(lParam)));
            return 1;
        case ownerMessage::Changed:
            // Each change an operation reports refills the list.
            fillList(*state);
            return 1;
        case ui::msg::Command:
            break;
        default:
            return 0;
    }
    const int id = ui::loWord(wParam);
    const int code = ui::hiWord(wParam);
    if (id == ui::id::Ok || id == control::OpenAll) {
        accept(dialog, *state, id == control::OpenAll);
    } else if (id == ui::id::Cancel) {
        close(dialog, *state, 0);
    } else if (id == control::OpenTypes && code == ui::combobox::notify::SelChange) {
        takeType(*state, selectedType(dialog, control::OpenTypes));
        fillList(*state);
        notifyOwner(dialog, *state->record, notify::TypeChange);
    } else if (id == control::OpenFolderBar && code == folderBar::notify::Changed) {
        Pidl* item = nullptr;
        if (ui::sendDialogItemMessage(dialog, control::OpenFolderBar, folderBar::msg::GetItem, 0,
                                      reinterpret_cast<ui::LParam>(&item)) &&
            item)
            showFolder(dialog, *state, pathOf(*item), true);
    } else if (!runViewCommand(*state, id)) {
        return 0;
    }
    return 1;
}

}  // namespace

}  // namespace zavro::core

int ZShellGetOpenFileName(ZOpenFileName* record) noexcept {
    using namespace zavro;
    // A null record gives 0; 1 comes only when the dialog ended with 1, which accept gives only
    // after the paths were written.
    if (!record)
        return 0;
    return core::fileDialog::runDialog(*record, core::fileDialog::kOpenTemplate, &core::openProc,
                                       reinterpret_cast<ui::LParam>(record)) == 1
               ? 1
               : 0;
}
