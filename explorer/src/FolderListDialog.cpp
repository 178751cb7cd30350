/*
 * Runs a modal dialog that edits a FolderList of bookmarks or send-to targets in place.
 * editFolderList builds an EditState with the list, a copy of its entries, the mode and the
 * starting folder, and passes its address as the dialog's creation parameter. editProc stores that
 * address in the dialog's user word at InitDialog, and every handler reaches it through stateOf.
 * Add, move and delete change the list directly and rebuild the list box from it, while Cancel
 * puts the copy back.
 */
#include "FolderListDialog.h"

#include <utility>

#include "CheckBoxes.h"
#include "ExplorerIds.h"
#include "core/FolderBar.h"
#include "platform/fs/DevicePath.h"
#include "platform/text/Case.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::explorer {

namespace {

namespace lb = ui::listbox;
using namespace folderdlg;

// Longest name that still takes the shortcut suffix.
constexpr std::size_t kMaxNameForSuffix = 253;

// Shared by every handler for the dialog's whole run. `original` is the snapshot Cancel restores.
// `changed` is set by add, move and remove, and cleared by Cancel.
struct EditState {
    FolderList& list;
    std::vector<FolderEntry> original;
    bool sendTo;
    WString currentFolder;
    bool changed = false;
};

// Valid only after InitDialog has stored the pointer. The state lives on editFolderList's stack
// until dialogBox returns.
EditState& stateOf(ui::WindowHandle dialog) {
    return *reinterpret_cast<EditState*>(ui::getWindowLong(dialog, ui::wl::DialogUser));
}

// Negative when nothing is selected; callers check for that before indexing entries.
int selectedEntry(ui::WindowHandle dialog) {
    return static_cast<int>(ui::sendDialogItemMessage(dialog, Entries, lb::msg::GetCurSel));
}

// Delete, Up and Down act on the selection, so they are enabled only while one exists.
void enableEntryButtons(ui::WindowHandle dialog) {
    const bool selected = selectedEntry(dialog) >= 0;
    for (int id : {Delete, Up, Down})
        ui::enableWindow(ui::getDialogItem(dialog, id), selected);
}

// List-box rows are added in entry order, so a row index is also the entry's index in the list.
// With select = -1 nothing is selected and the entry buttons end up disabled.
void refill(ui::WindowHandle dialog, const FolderList& list, int select) {
    ui::sendDialogItemMessage(dialog, Entries, lb::msg::ResetContent);
    for (const FolderEntry& entry : list.entries())
        ui::sendDialogItemMessage(dialog, Entries, lb::msg::AddString, 0,
                                  reinterpret_cast<ui::LParam>(entry.name.c_str()));
    ui::sendDialogItemMessage(dialog, Entries, lb::msg::SetCurSel, static_cast<ui::WParam>(select));
    enableEntryButtons(dialog);
}

WString shortcutSuffix() {
    return u" " + support::loadText(strings::AsShortcut);
}

// `index` must be a valid entry index; callers pass only a checked list-box selection or a loop
// index.
void showEntry(ui::WindowHandle dialog, const EditState& state, int index) {
    const FolderEntry& entry = state.list.entries()[static_cast<std::size_t>(index)];
    ui::setDialogItemText(dialog, Name, entry.name);
    ui::setDialogItemText(dialog, Folder, entry.path);
    setCheck(dialog, AsShortcut, entry.sendsShortcut());
    enableEntryButtons(dialog);
}

// If the chosen folder is already in the list (paths compared case-insensitively), that entry is
// selected and shown instead of proposing a new one. Otherwise the name field gets the folder's
// own name, plus the shortcut suffix in send-to mode while the box is checked.
void onFolderChosen(ui::WindowHandle dialog, const EditState& state) {
    // The bar's text is put through folderListPath first, so the comparison uses the same form as
    // the stored paths.
    const WString path = folderListPath(ui::getDialogItemText(dialog, Folder));
    const auto& entries = state.list.entries();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (text::equalsNoCase(entries[index].path, path)) {
            ui::sendDialogItemMessage(dialog, Entries, lb::msg::SetCurSel, index);
            showEntry(dialog, state, static_cast<int>(index));
            return;
        }
    }
    WString name(fs::pathName(path));
    if (state.sendTo && checked(dialog, AsShortcut))
        name += shortcutSuffix();
    ui::setDialogItemText(dialog, Name, name);
}

// Keeps the name in step with the check box. Checking appends " " plus the loaded text unless the
// suffix is already present. Unchecking strips it only when it ends the name.
void onShortcutToggled(ui::WindowHandle dialog) {
    WString name = ui::getDialogItemText(dialog, Name);
    const WString suffix = shortcutSuffix();
    if (checked(dialog, AsShortcut)) {
        // A name of 253 characters still takes the suffix; one of 254 is left unchanged.
        if (name.size() > kMaxNameForSuffix || name.find(suffix) != WString::npos)
            return;
        name += suffix;
    } else if (name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
    } else {
        return;
    }
    ui::setDialogItemText(dialog, Name, name);
}

// A missing name or folder, or one longer than kMaxFolderText, only beeps. The shortcut flag can
// be set only in send-to mode.
void add(ui::WindowHandle dialog, EditState& state) {
    FolderEntry entry{ui::getDialogItemText(dialog, Folder), ui::getDialogItemText(dialog, Name)};
    if (entry.name.empty() || entry.path.empty() || entry.path.size() > kMaxFolderText ||
        entry.name.size() > kMaxFolderText) {
        ui::beep();
        return;
    }
    entry.setSendsShortcut(state.sendTo && checked(dialog, AsShortcut));
    // The new entry goes first and row 0 is selected, so it stays in view.
    state.list.addToFront(std::move(entry));
    state.changed = true;
    refill(dialog, state.list, 0);
}

// A step of -1 moves the entry up and +1 moves it down. Moving row 0 up gives other = -1 and
// beeps, as does moving the last row down.
void move(ui::WindowHandle dialog, EditState& state, int step) {
    auto& entries = state.list.entries();
    const int index = selectedEntry(dialog);
    const int other = index + step;
    if (index < 0 || other < 0 || other >= static_cast<int>(entries.size())) {
        ui::beep();
        return;
    }
    std::swap(entries[static_cast<std::size_t>(index)], entries[static_cast<std::size_t>(other)]);
    state.changed = true;
    // The selection follows the moved entry to its new row.
    refill(dialog, state.list, other);
}

// Does nothing when no row is selected.
void remove(ui::WindowHandle dialog, EditState& state) {
    auto& entries = state.list.entries();
    const int index = selectedEntry(dialog);
    if (index < 0)
        return;
    entries.erase(entries.begin() + index);
    state.changed = true;
    // Keeps the same row selected, or the new last one. Deleting row 2 of 3 leaves 2 entries and
    // selects min(2, 1) = 1. Emptying the list selects -1, which disables the entry buttons.
    refill(dialog, state.list, std::min(index, static_cast<int>(entries.size()) - 1));
}

void init(ui::WindowHandle dialog, EditState& state) {
    ui::setWindowText(dialog, support::loadText(state.sendTo ? strings::SendToEditTitle
                                                             : strings::BookmarksEditTitle));
    ui::showWindow(ui::getDialogItem(dialog, AsShortcut),
                   state.sendTo ? ui::sw::Show : ui::sw::Hide);
    if (!state.currentFolder.empty())
        ui::setDialogItemText(dialog, Folder, state.currentFolder);
    // Add stays disabled until the Name field has text; the Name change notification turns it on.
    ui::enableWindow(ui::getDialogItem(dialog, Add), false);
    refill(dialog, state.list, -1);
}

// Returns true for every control the dialog owns, and false to leave other ids to the default
// handling.
bool onCommand(ui::WindowHandle dialog, int id, std::uint16_t code) {
    EditState& state = stateOf(dialog);
    switch (id) {
        case Entries:
            if (code == lb::notify::SelChange && selectedEntry(dialog) >= 0)
                showEntry(dialog, state, selectedEntry(dialog));
            return true;
        case Name:
            if (code == ui::edit::notify::Change)
                ui::enableWindow(ui::getDialogItem(dialog, Add),
                                 !ui::getDialogItemText(dialog, Name).empty());
            return true;
        case Folder:
            if (code == core::folderBar::notify::Changed)
                onFolderChosen(dialog, state);
            return true;
        case AsShortcut:
            onShortcutToggled(dialog);
            return true;
        case Add:
            add(dialog, state);
            return true;
        case Up:
        case Down:
            move(dialog, state, id == Up ? -1 : 1);
            return true;
        case Delete:
            remove(dialog, state);
            return true;
        case ui::id::Ok:
            ui::endDialog(dialog, ui::id::Ok);
            return true;
        case ui::id::Cancel:
            // Undoes every add, move and delete made in this run, so the caller's list is as it
            // was.
            state.list.entries() = state.original;
            state.changed = false;
            ui::endDialog(dialog, ui::id::Cancel);
            return true;
        default:
            return false;
    }
}

ui::LResult editProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog:
            ui::setWindowLong(dialog, ui::wl::DialogUser, lParam);
            init(dialog, stateOf(dialog));
            return 1;
        case ui::msg::Command:
            return onCommand(dialog, ui::loWord(wParam), ui::hiWord(wParam)) ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace

// Returns false on OK when nothing changed, and also on Cancel.
bool editFolderList(ui::WindowHandle owner, FolderList& list, bool sendTo,
                    WStringView currentFolder) {
    EditState state{list, list.entries(), sendTo, WString(currentFolder)};
    const auto answer = ui::dialogBox(support::textModule(), Template, owner, &editProc,
                                      reinterpret_cast<ui::LParam>(&state));
    return answer == ui::id::Ok && state.changed;
}

}  // namespace zavro::explorer
