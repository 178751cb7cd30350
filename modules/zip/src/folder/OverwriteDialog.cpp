/*
 * Asks whether an existing file should be replaced. The dialog shows at most the last
 * kShownCharacters characters of the path. Each of the four buttons ends the dialog with its own
 * control id, which is then mapped to a core::Answer. Any other ending, such as closing the
 * dialog, gives Cancel.
 */
#include "ZipDialogs.h"
#include "ZipResources.h"
#include "platform/ui/Dialog.h"

namespace zavro::zip {

namespace {

// Long paths keep their end, where the file's name is.
constexpr std::size_t kShownCharacters = 50;

}  // namespace

core::Answer askOverwrite(ui::WindowHandle owner, WStringView path) noexcept {
    DialogHandlers handlers;
    handlers.init = [path](ui::WindowHandle dialog) {
        ui::setDialogItemText(dialog, ids::control::OverwriteName,
                              path.size() > kShownCharacters
                                  ? path.substr(path.size() - kShownCharacters)
                                  : path);
    };
    handlers.command = [](ui::WindowHandle dialog, int id) {
        switch (id) {
            case ids::control::Replace:
            case ids::control::ReplaceAll:
            case ids::control::Skip:
            case ids::control::SkipAll:
                // Ending with the control id is what lets the switch below tell the four buttons
                // apart.
                ui::endDialog(dialog, id);
                return true;
            default:
                return false;
        }
    };
    switch (runDialog(ids::dialog::Overwrite, owner, std::move(handlers))) {
        case ids::control::Replace:
            return core::Answer::Yes;
        case ids::control::ReplaceAll:
            return core::Answer::YesToAll;
        case ids::control::Skip:
            return core::Answer::No;
        case ids::control::SkipAll:
            return core::Answer::NoToAll;
        default:
            // This covers every other way the dialog can end.
            return core::Answer::Cancel;
    }
}

}  // namespace zavro::zip
