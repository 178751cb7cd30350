/*
 * Runs the options dialog. On InitDialog the settings and the shortcuts are loaded, each kept once
 * as stored and once as an editable copy, and the controls are filled. The state is then attached
 * to the dialog, where every later Command finds it again. The pages change only the copies; OK
 * reads the controls back, saves only what differs from what was stored, and signals a running
 * panel only when a save succeeded. Cancel drops the copies.
 */
#include "OptionsDialog.h"

#include "OptionsPages.h"
#include "PanelActions.h"
#include "PanelSettings.h"
#include "SkinFolders.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "today/TodayPlugin.h"

namespace zavro::today {

namespace {

// The stored values are kept beside the edited ones so that saveAndClose can tell whether anything
// changed.
struct OptionsState final : ui::WindowState {
    PanelSettings stored;
    PanelSettings edited;
    std::vector<WString> storedShortcuts;
    std::vector<WString> editedShortcuts;
};

// The skin list holds the folders found now, and the entry whose text is the edited skin is
// selected.
void fill(ui::WindowHandle dialog, OptionsState& state) {
    const ui::WindowHandle list = ui::getDialogItem(dialog, options::SkinList);
    for (const WString& name : skinNames(skinsFolder()))
        ui::sendMessage(list, ui::combobox::msg::AddString, 0,
                        reinterpret_cast<ui::LParam>(name.c_str()));
    ui::sendMessage(list, ui::combobox::msg::SelectString, static_cast<ui::WParam>(-1),
                    reinterpret_cast<ui::LParam>(state.edited.skin.c_str()));
    ui::checkDialogButton(dialog, options::ShowBatteries, state.edited.allowBattStats);
    ui::checkDialogButton(dialog, options::ShowStorages, state.edited.allowStorageStats);
    ui::checkDialogButton(dialog, options::ShowShortcuts, state.edited.allowApplicationsDocuments);
}

void readControls(ui::WindowHandle dialog, OptionsState& state) {
    const WString skin = ui::getDialogItemText(dialog, options::SkinList);
    // An empty text in the skin list keeps the previous skin, so an empty name is never stored.
    if (!skin.empty())
        state.edited.skin = skin;
    state.edited.allowBattStats = ui::isDialogButtonChecked(dialog, options::ShowBatteries) != 0;
    state.edited.allowStorageStats = ui::isDialogButtonChecked(dialog, options::ShowStorages) != 0;
    state.edited.allowApplicationsDocuments =
        ui::isDialogButtonChecked(dialog, options::ShowShortcuts) != 0;
}

void saveAndClose(ui::WindowHandle dialog, OptionsState& state) {
    readControls(dialog, state);
    bool changed = false;
    // changed is set only by saves that succeeded, so a failed save does not signal the panel; the
    // dialog still closes.
    if (state.edited != state.stored)
        changed |= state.edited.save().ok();
    if (state.editedShortcuts != state.storedShortcuts)
        changed |= saveShortcuts(state.editedShortcuts).ok();
    if (changed)
        signalPanelUpdate();
    ui::endDialog(dialog, ui::id::Ok);
}

}  // namespace

ui::LResult optionsDialogProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                              ui::LParam) noexcept {
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<OptionsState>();
        state->stored = PanelSettings::load();
        state->edited = state->stored;
        state->storedShortcuts = loadShortcuts();
        state->editedShortcuts = state->storedShortcuts;
        fill(dialog, *state);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    // Messages that arrive before the state is attached, and all messages other than Command,
    // answer 0.
    auto* state = ui::dialogStateOf<OptionsState>(dialog);
    if (message != ui::msg::Command || state == nullptr)
        return 0;
    // The low word of wParam carries the control's id.
    switch (ui::loWord(wParam)) {
        case ui::id::Ok:
            saveAndClose(dialog, *state);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        // The pages get the edited copies, so Cancel afterwards discards their changes too.
        case options::EditBatteries:
            editBatteries(dialog, state->edited);
            return 1;
        case options::EditStorages:
            editStorages(dialog, state->edited);
            return 1;
        case options::EditShortcuts:
            editShortcuts(dialog, state->editedShortcuts);
            return 1;
        // The download is started and the dialog then saves and closes as OK does, whether or not
        // the installer started.
        case options::MoreSkins:
            startSkinDownload();
            saveAndClose(dialog, *state);
            return 1;
        default:
            return 0;
    }
}

void showOptionsDialog(ui::WindowHandle owner) {
    // The template comes from the text module, so the dialog appears in the module's language.
    ui::dialogBox(support::textModule(), kOptionsDialog, owner, &optionsDialogProc);
}

}  // namespace zavro::today
