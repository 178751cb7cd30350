/*
 * Runs the shortcut-list options dialog. editShortcuts opens it with the caller's vector, and the
 * dialog procedure copies that list into per-dialog state. Add, Edit, Delete, Move Up and Move
 * Down change only the copy and then refill the list box. OK writes the copy back through the
 * pointer kept in the window's user data; Cancel leaves the caller's vector untouched. Adding goes
 * through a popup menu whose document and folder entries need the core library. Editing a path
 * uses a small modal dialog that writes into a local string only on OK.
 */
#include "OptionsPages.h"
#include "ShortcutPickers.h"
#include "TodayStrings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::today {

namespace {

namespace lb = ui::listbox::msg;

// The working copy of the list for one open dialog; it is discarded unless the dialog closes with
// OK.
struct ShortcutPageState final : ui::WindowState {
    std::vector<WString> shortcuts;
};

ShortcutPageState* stateOf(ui::WindowHandle dialog) {
    return ui::dialogStateOf<ShortcutPageState>(dialog);
}

// The list box is rebuilt from scratch after every change. Separators are shown with the localised
// text instead of the marker string.
void fillList(ui::WindowHandle dialog, const ShortcutPageState& state, int select) {
    const ui::WindowHandle list = ui::getDialogItem(dialog, page::ShortcutList);
    ui::sendMessage(list, lb::ResetContent);
    const WString separator = support::loadText(ids::Separator);
    for (const WString& shortcut : state.shortcuts) {
        const WString& shown = shortcut == kSeparator ? separator : shortcut;
        ui::sendMessage(list, lb::AddString, 0, reinterpret_cast<ui::LParam>(shown.c_str()));
    }
    // The selection is clamped to the list. Example: after deleting the last of 3 entries with
    // select 2, it becomes 1. An empty list gets no selection.
    if (!state.shortcuts.empty())
        ui::sendMessage(list, lb::SetCurSel,
                        static_cast<ui::WParam>(
                            std::clamp(select, 0, static_cast<int>(state.shortcuts.size()) - 1)));
}

// The result is negative when nothing is selected, and onCommand treats that as no valid entry.
int selection(ui::WindowHandle dialog) {
    return static_cast<int>(ui::sendDialogItemMessage(dialog, page::ShortcutList, lb::GetCurSel));
}

ui::LResult editPathProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                         ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        // lParam points to the caller's string. It is kept in the user data because the OK command
        // arrives in a later call.
        ui::setWindowLong(dialog, ui::wl::UserData, lParam);
        ui::setDialogItemText(dialog, page::PathEdit, *reinterpret_cast<WString*>(lParam));
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    const int command = ui::loWord(wParam);
    if (command == ui::id::Ok)
        *reinterpret_cast<WString*>(ui::getWindowLong(dialog, ui::wl::UserData)) =
            ui::getDialogItemText(dialog, page::PathEdit);
    if (command == ui::id::Ok || command == ui::id::Cancel) {
        ui::endDialog(dialog, command);
        return 1;
    }
    return 0;
}

std::optional<WString> pickNew(ui::WindowHandle dialog, const ShortcutPageState& state) {
    // The menu comes from the text module, so its entries are localised.
    const ui::MenuHandle menu = ui::loadMenu(support::textModule(), page::AddMenu);
    const ui::MenuHandle popup = ui::subMenu(menu, 0);
    // Documents and folders are picked with the core's dialogs.
    if (!coreDialogsAvailable()) {
        ui::enableMenuItem(popup, page::AddDocument, ui::mf::Grayed);
        ui::enableMenuItem(popup, page::AddFolder, ui::mf::Grayed);
    }
    // The popup opens under the Add button's bottom-left corner. With ReturnCmd the chosen id
    // comes back as the result, and anything else, such as a dismissed menu, adds nothing.
    const ui::Rect button = ui::windowRect(ui::getDialogItem(dialog, page::Add));
    const int command =
        ui::trackPopupMenu(popup, ui::tpm::ReturnCmd, {button.left, button.bottom}, dialog);
    // The menu is destroyed before any picker dialog opens.
    ui::destroyMenu(menu);
    switch (command) {
        case page::AddProgram:
            // The current list is passed so that programs already present are left out of the
            // choice.
            return chooseProgram(dialog, state.shortcuts);
        case page::AddDocument:
            return chooseDocument(dialog);
        case page::AddFolder:
            return chooseFolder(dialog);
        case page::AddSeparator:
            return WString(kSeparator);
        default:
            return std::nullopt;
    }
}

void onCommand(ui::WindowHandle dialog, ShortcutPageState& state, int command) {
    auto& list = state.shortcuts;
    const int selected = selection(dialog);
    const bool valid = selected >= 0 && selected < static_cast<int>(list.size());
    // With no valid selection, at points at the start of the list, but every case below checks
    // valid before using it.
    const auto at = list.begin() + (valid ? selected : 0);
    switch (command) {
        case page::Add:
            if (auto added = pickNew(dialog, state)) {
                list.push_back(std::move(*added));
                fillList(dialog, state, static_cast<int>(list.size()) - 1);
            }
            break;
        case page::Edit:
            // Separators cannot be edited, and an empty path from the edit dialog leaves the entry
            // as it was.
            if (valid && *at != kSeparator) {
                WString path = *at;
                if (ui::dialogBox(support::textModule(), page::EditPath, dialog, &editPathProc,
                                  reinterpret_cast<ui::LParam>(&path)) == ui::id::Ok &&
                    !path.empty()) {
                    *at = std::move(path);
                    fillList(dialog, state, selected);
                }
            }
            break;
        case page::Delete:
            if (valid) {
                list.erase(at);
                // Refilling with the same index selects the entry that moved into the freed place,
                // or the new last entry when the last one was deleted.
                fillList(dialog, state, selected);
            }
            break;
        case page::MoveUp:
            if (valid && selected > 0) {
                // The entry swaps with its neighbour and the selection follows it.
                std::iter_swap(at, at - 1);
                fillList(dialog, state, selected - 1);
            }
            break;
        case page::MoveDown:
            if (valid && selected + 1 < static_cast<int>(list.size())) {
                std::iter_swap(at, at + 1);
                fillList(dialog, state, selected + 1);
            }
            break;
        default:
            break;
    }
}

ui::LResult shortcutPageProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                             ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<ShortcutPageState>();
        // The dialog edits a copy; the caller's vector pointer goes into the user data for the OK
        // write-back.
        state->shortcuts = *reinterpret_cast<const std::vector<WString>*>(lParam);
        ui::setWindowLong(dialog, ui::wl::UserData, lParam);
        fillList(dialog, *state, 0);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    // Messages that arrive before the state is attached are ignored.
    ShortcutPageState* state = stateOf(dialog);
    if (message != ui::msg::Command || state == nullptr)
        return 0;
    const int command = ui::loWord(wParam);
    if (command == ui::id::Ok)
        *reinterpret_cast<std::vector<WString>*>(ui::getWindowLong(dialog, ui::wl::UserData)) =
            state->shortcuts;
    if (command == ui::id::Ok || command == ui::id::Cancel) {
        ui::endDialog(dialog, command);
        return 1;
    }
    onCommand(dialog, *state, command);
    // Every other command is reported as handled, including ids that onCommand ignores.
    return 1;
}

}  // namespace

// Returns true only when the dialog closed with OK, which is also the only case in which the
// vector was replaced.
bool editShortcuts(ui::WindowHandle owner, std::vector<WString>& shortcuts) {
    return ui::dialogBox(support::textModule(), page::Shortcuts, owner, &shortcutPageProc,
                         reinterpret_cast<ui::LParam>(&shortcuts)) == ui::id::Ok;
}

}  // namespace zavro::today
