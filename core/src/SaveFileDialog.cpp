// The save dialog (and its rename/move form): a name, a folder on main memory or a card, a type.
#include <memory>

#include "FileDialogCommon.h"
#include "FolderBarState.h"
#include "core/CoreStrings.h"
#include "core/FolderBar.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/StorageCards.h"
#include "platform/text/Case.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "support/SpecialFolders.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

using namespace fileDialog;

// Per-dialog state, owned by the dialog once start hands it over. locations and the SaveLocations
// combo entries share indices, with 0 being main memory.
struct SaveState : ui::WindowState {
    ZOpenFileName* record = nullptr;
    std::vector<FileType> types;
    std::vector<WString> locations;  // "" for main memory, then each card's root
    WString titleFromBuffer;         // the file title when the record has no title buffer
};

// Every storage card but the network folder, in listing order.
std::vector<WString> storageCards() {
    std::vector<WString> cards;
    fs::FindData data;
    auto finder = fs::StorageCardFinder::findFirst(data);
    const WString& network = support::networkFolderPath();
    // The loop runs only when findFirst gave a finder. Each entry becomes a root such as \Name,
    // and entries that are not directories are dropped.
    for (bool more = finder != nullptr; more; more = finder->findNext(data)) {
        const WString root = u"\\" + data.name;
        if ((data.attributes & fs::attr::Directory) && !text::equalsNoCase(root, network))
            cards.push_back(root);
    }
    return cards;
}

// Finds the index in locations of the card holding folder, compared without case. It gives 0 (main
// memory) when the folder is on no card or on a card not in the list.
std::size_t locationOf(const SaveState& state, WStringView folder) {
    const auto card = fs::storageCardOf(folder);
    for (std::size_t i = 1; card && i < state.locations.size(); ++i)
        if (text::equalsNoCase(state.locations[i], *card))
            return i;
    return 0;
}

WString barPath(ui::WindowHandle dialog) {
    return ui::getDialogItemText(dialog, control::SaveFolderBar);
}

void showFolderInBar(ui::WindowHandle dialog, WStringView folder) {
    // The text is copied because a WStringView need not be terminated, and the message passes a
    // raw pointer.
    const WString path(folder);
    ui::sendDialogItemMessage(dialog, control::SaveFolderBar, ui::msg::SetText, pidl::FileSystem,
                              reinterpret_cast<ui::LParam>(path.c_str()));
}

// Strips spaces only, not tabs, from both ends. "  a b " becomes "a b", and text made only of
// spaces gives an empty string.
WString trimmed(WStringView text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == WStringView::npos)
        return {};
    const auto last = text.find_last_not_of(u' ');
    return WString(text.substr(first, last - first + 1));
}

// The state is handed to the dialog before the controls are filled, so saveProc can find it for
// every later message.
bool start(ui::WindowHandle dialog, ZOpenFileName& record) {
    auto owned = std::make_unique<SaveState>();
    SaveState& state = *owned;
    state.record = &record;
    ui::setDialogState(dialog, std::move(owned));

    state.locations.push_back({});
    ui::sendDialogItemMessage(
        dialog, control::SaveLocations, ui::combobox::msg::AddString, 0,
        reinterpret_cast<ui::LParam>(support::loadText(strings::MainMemory).c_str()));
    for (WString& card : storageCards()) {
        ui::sendDialogItemMessage(dialog, control::SaveLocations, ui::combobox::msg::AddString, 0,
                                  reinterpret_cast<ui::LParam>(card.c_str() + 1));
        state.locations.push_back(std::move(card));
    }

    // The buffer's folder; a file name in it is the title when the record has no title buffer.
    WString folder;
    WString title = record.fileTitle ? WString(record.fileTitle) : WString();
    if (record.file && *record.file) {
        const WStringView text(record.file);
        const auto cut = text.rfind(u'\\');
        // A backslash at position 0 keeps the root: "\File.txt" gives folder "\" and title
        // "File.txt". With no backslash the whole buffer is the title and the folder falls back to
        // the documents folder.
        folder = cut == WStringView::npos ? WString() : WString(text.substr(0, cut == 0 ? 1 : cut));
        if (!record.fileTitle || !*record.fileTitle)
            title = WString(cut == WStringView::npos ? text : text.substr(cut + 1));
    }
    if (folder.empty())
        folder = documentsFolder();
    state.titleFromBuffer = title;

    // A rename or move with no title stands for several files. The name field shows a placeholder
    // and is disabled, and accept reads that state as having no name.
    const bool renameMove = record.flags & flag::RenameMove;
    if (renameMove && title.empty()) {
        ui::setDialogItemText(dialog, control::SaveName, support::loadText(strings::MultipleFiles));
        ui::enableWindow(ui::getDialogItem(dialog, control::SaveName), false);
        ui::enableWindow(ui::getDialogItem(dialog, control::SaveNameLabel), false);
    } else {
        // The extension is cut from the name shown, except when the only dot leads the title:
        // "Report.txt" shows "Report", while ".profile" stays whole.
        const auto dot = title.rfind(u'.');
        ui::setDialogItemText(dialog, control::SaveName,
                              dot == WString::npos || dot == 0 ? title : title.substr(0, dot));
    }
    ui::sendDialogItemMessage(dialog, control::SaveLocations, ui::combobox::msg::SetCurSel,
                              locationOf(state, folder));
    showFolderInBar(dialog, folder);
    state.types = fileTypes(record.filter);
    fillTypeList(dialog, control::SaveTypes, state.types, record.filterIndex);
    finishStart(dialog, record);
    return true;
}

void layOut(ui::WindowHandle dialog) {
    for (int control : {control::Heading, control::SaveName, control::SaveFolderBar,
                        control::SaveTypes, control::SaveLocations})
        stretchControl(dialog, control);
}

// OK: the name checked and completed, the path into the record.
void accept(ui::WindowHandle dialog, SaveState& state) {
    ZOpenFileName& record = *state.record;
    const WString folder = barPath(dialog);
    // A disabled name field means several files, so the path is the folder alone and no name
    // checks run.
    const bool named = ui::isEnabled(ui::getDialogItem(dialog, control::SaveName));
    WString path = folder;
    if (named) {
        WString name = trimmed(ui::getDialogItemText(dialog, control::SaveName));
        if (name.empty()) {
            ui::setFocus(ui::getDialogItem(dialog, control::SaveName));
            showMessage(dialog, strings::NameFieldEmpty, strings::Error,
                        ui::mb::Ok | ui::mb::IconExclamation);
            return;
        }
        // With no extension typed, the selected type's patterns give one, and the type index is
        // 1-based. With no types at all, the buffer title's extension is reused, dot included.
        if (!hasExtension(name)) {
            const std::uint32_t type = selectedType(dialog, control::SaveTypes);
            if (type >= 1 && type <= state.types.size())
                name += extensionOfPatterns(state.types[type - 1].patterns);
            else if (state.types.empty() && hasExtension(state.titleFromBuffer))
                name +=
                    WStringView(state.titleFromBuffer).substr(state.titleFromBuffer.rfind(u'.'));
        }
        // A name typed as a whole device path stands for itself.
        path = name.front() == u'\\' ? name : joinFolderAndName(folder, name);
        fs::FindData data;
        // The question is asked only with OverwritePrompt set and when something already matches
        // the path. Any answer but Yes returns to the name field and keeps the dialog open.
        if ((record.flags & flag::OverwritePrompt) && fs::FileFinder::findFirst(path, data) &&
            showMessage(dialog, strings::ConfirmOverwrite, strings::Warning,
                        ui::mb::YesNo | ui::mb::IconQuestion) != ui::id::Yes) {
            ui::setFocus(ui::getDialogItem(dialog, control::SaveName));
            return;
        }
    }
    record.filterIndex = selectedType(dialog, control::SaveTypes);
    const bool written = writeSinglePath(record, path);
    // A rename or move ends with 1 as soon as the path is written, without filling the title
    // buffer.
    if (written && (record.flags & flag::RenameMove)) {
        ui::endDialog(dialog, 1);
        return;
    }
    // The title is the path from the record's fileOffset on, cut to leave room for the terminator:
    // a title buffer of 5 gets at most 4 characters.
    if (written && record.fileTitle && record.maxFileTitle > 0) {
        const WStringView name = WStringView(path).substr(record.fileOffset);
        const std::size_t length = std::min<std::size_t>(name.size(), record.maxFileTitle - 1);
        std::copy_n(name.begin(), length, record.fileTitle);
        record.fileTitle[length] = 0;
    }
    // A failed write still closes the dialog, ending it with 0.
    ui::endDialog(dialog, written ? 1 : 0);
}

ui::LResult saveProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    // InitDialog carries the record in lParam, as ZShellGetSaveFileName passes it. Other messages
    // that arrive before the state exists return 0.
    if (message == ui::msg::InitDialog) {
        start(dialog, *reinterpret_cast<ZOpenFileName*>(lParam));
        return 1;
    }
    SaveState* state = ui::dialogStateOf<SaveState>(dialog);
    if (!state)
        return 0;
    if (message == ui::msg::Size) {
        layOut(dialog);
        return 0;
    }
    if (message != ui::msg::Command)
        return 0;
    const int id = ui::loWord(wParam);
    const int code = ui::hiWord(wParam);
    if (id == ui::id::Ok) {
        accept(dialog, *state);
    } else if (id == ui::id::Cancel) {
        ui::endDialog(dialog, 0);
    } else if (id == control::SaveLocations && code == ui::combobox::notify::SelChange) {
        const auto index =
            ui::sendDialogItemMessage(dialog, control::SaveLocations, ui::combobox::msg::GetCurSel);
        if (index >= 0 && static_cast<std::size_t>(index) < state->locations.size()) {
            const WString& root = state->locations[static_cast<std::size_t>(index)];
            showFolderInBar(dialog, root.empty() ? documentsFolder() : root);
            notifyOwner(dialog, *state->record, notify::FolderChange, barPath(dialog).c_str());
        }
    } else if (id == control::SaveFolderBar && code == folderBar::notify::Changed) {
        const WString folder = barPath(dialog);
        ui::sendDialogItemMessage(dialog, control::SaveLocations, ui::combobox::msg::SetCurSel,
                                  locationOf(*state, folder));
        notifyOwner(dialog, *state->record, notify::FolderChange, folder.c_str());
    } else if (id == control::SaveTypes && code == ui::combobox::notify::SelChange) {
        notifyOwner(dialog, *state->record, notify::TypeChange);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

}  // namespace zavro::core

// Shows the rename/move form when that flag is set, else the save form. It returns 1 only when the
// dialog ended with 1, and a null record returns 0 at once.
int ZShellGetSaveFileName(ZOpenFileName* record) noexcept {
    using namespace zavro;
    if (!record)
        return 0;
    const std::uint32_t ownTemplate = (record->flags & core::fileDialog::flag::RenameMove)
                                          ? core::fileDialog::kRenameMoveTemplate
                                          : core::fileDialog::kSaveTemplate;
    return core::fileDialog::runDialog(*record, ownTemplate, &core::saveProc,
                                       reinterpret_cast<ui::LParam>(record)) == 1
               ? 1
               : 0;
}
