/*
 * Shows a modal dialog that edits a target folder and a set of FTP transfer options preset by the
 * caller, and returns them only when OK is pressed. askDownloadTarget keeps a ChoiceState on its
 * stack and passes its address to the procedure, which holds a reference to it in the window's
 * DialogState. OK copies the folder field and the option controls back and sets accepted, while
 * Cancel leaves the preset untouched.
 */
#include "DownloadToDialog.h"

#include <memory>

#include "FtpOptionsPage.h"
#include "FtpResources.h"
#include "core/FileDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;

struct ChoiceState {
    DownloadChoice choice;
    // The only sign that OK was pressed; the result of dialogBox itself is not checked.
    bool accepted = false;
};

struct DialogState final : ui::WindowState {
    explicit DialogState(ChoiceState& state) noexcept : state(state) {}
    ChoiceState& state;
};

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            auto& state = *reinterpret_cast<ChoiceState*>(lParam);
            ui::setDialogState(dialog, std::make_unique<DialogState>(state));
            // The folder field accepts at most 258 characters.
            ui::sendDialogItemMessage(dialog, c::TargetFolder, ui::edit::msg::LimitText, 258);
            ui::setDialogItemText(dialog, c::TargetFolder, state.choice.folder);
            showOptionLists(dialog, state.choice.options);
            return 1;
        }
        auto* held = ui::dialogStateOf<DialogState>(dialog);
        if (message != ui::msg::Command || !held)
            return 0;
        switch (static_cast<int>(wParam & 0xFFFF)) {
            case c::BrowseTargetFolder:
                (void)core::fileDialog::browseIntoField(dialog, c::TargetFolder);
                return 1;
            case ui::id::Ok:
                // Read before endDialog, while the controls still exist.
                held->state.choice.folder = ui::getDialogItemText(dialog, c::TargetFolder);
                held->state.choice.options = chosenOptions(dialog);
                held->state.accepted = true;
                ui::endDialog(dialog, ui::id::Ok);
                return 1;
            case ui::id::Cancel:
                ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            default:
                return 0;
        }
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::optional<DownloadChoice> askDownloadTarget(ui::WindowHandle owner,
                                                const DownloadChoice& preset) noexcept {
    try {
        ChoiceState state{preset};
        ui::dialogBox(support::textModule(), ids::dialog::DownloadTo, owner, &procedure,
                      reinterpret_cast<ui::LParam>(&state));
        // A failed dialog, Cancel or closing the window all leave accepted false and give no
        // choice.
        if (!state.accepted)
            return std::nullopt;
        // The state is local, so its choice can be moved out rather than copied.
        return std::move(state.choice);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace zavro::ftpsites
