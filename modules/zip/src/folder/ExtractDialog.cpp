/*
 * Shows the extract-to dialog with a destination, a keep-folders box and an overwrite method.
 * These are all read from an ExtractChoice and written back to it on OK. choice.bits packs the
 * overwrite method under mode::OverwriteMask together with the KeepFolders flag. The Browse button
 * fills the destination field.
 */
#include "ZipDialogs.h"
#include "ZipResources.h"
#include "core/FileDialogs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "zip/ZipEngine.h"

namespace zavro::zip {

bool askExtractTo(ui::WindowHandle owner, ExtractChoice& choice) noexcept {
    DialogHandlers handlers;
    handlers.init = [&choice](ui::WindowHandle dialog) {
        ui::setDialogItemText(dialog, ids::control::Destination, choice.destination);
        ui::checkDialogButton(dialog, ids::control::KeepFolders,
                              (choice.bits & mode::KeepFolders) ? ui::button::kChecked
                                                                : ui::button::kUnchecked);
        fillChoices(dialog, ids::control::OverwriteMethod, ids::OverwriteAsk,
                    ids::OverwriteNever, static_cast<int>(choice.bits & mode::OverwriteMask));
    };
    handlers.accept = [&choice](ui::WindowHandle dialog) {
        choice.destination = ui::getDialogItemText(dialog, ids::control::Destination);
        const int method = chosenIndex(dialog, ids::control::OverwriteMethod);
        // bits is rebuilt from scratch, so on OK any bit outside OverwriteMask and KeepFolders is
        // cleared; a negative index gives method 0.
        choice.bits = (method < 0 ? 0 : static_cast<std::uint32_t>(method)) & mode::OverwriteMask;
        if (ui::isDialogButtonChecked(dialog, ids::control::KeepFolders) == ui::button::kChecked)
            choice.bits |= mode::KeepFolders;
        return true;
    };
    handlers.command = [](ui::WindowHandle dialog, int id) {
        // Every other command is left to the default handling.
        if (id != ids::control::Browse)
            return false;
        (void)core::fileDialog::browseIntoField(dialog, ids::control::Destination);
        return true;
    };
    return runDialog(ids::dialog::ExtractTo, owner, std::move(handlers)) == ui::id::Ok;
}

}  // namespace zavro::zip
