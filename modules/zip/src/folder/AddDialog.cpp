/*
 * Shows the add-to-archive dialog, filling it from an AddChoice and writing the user's edits back
 * into it only on OK. The password set with the password button lives in a shared PendingPassword.
 * Both the accept and command handlers hold a copy of the shared pointer, so the text outlives
 * either handler and is wiped when the last owner goes. Only accept hands that text over to the
 * choice.
 */
#include <memory>

#include "ZipDialogs.h"
#include "ZipResources.h"
#include "core/FileDialogs.h"
#include "platform/base/SecureWipe.h"
#include "platform/fs/DevicePath.h"
#include "platform/ui/Dialog.h"

namespace zavro::zip {

namespace {

// The password set with the password button, wiped when the dialog goes; kept only on OK.
struct PendingPassword {
    // Copying is deleted, so the holder is never duplicated and its text is wiped in one place.
    explicit PendingPassword(WString text) : text(std::move(text)) {}
    ~PendingPassword() { secureWipe(text); }
    PendingPassword(const PendingPassword&) = delete;
    PendingPassword& operator=(const PendingPassword&) = delete;
    WString text;
};

}  // namespace

bool askAddToArchive(ui::WindowHandle owner, AddChoice& choice) noexcept {
    // This starts as a copy of choice.password, so cancelling leaves the choice untouched, and OK
    // without using the button keeps the previous password.
    const auto password = std::make_shared<PendingPassword>(choice.password);
    DialogHandlers handlers;
    handlers.init = [&choice](ui::WindowHandle dialog) {
        ui::setDialogItemText(dialog, ids::control::ArchiveName, fs::pathName(choice.archive));
        const WString folder = fs::parentPath(choice.archive);
        // An empty parent path is shown as the root "\".
        ui::setDialogItemText(dialog, ids::control::ArchiveFolder,
                              folder.empty() ? u"\\" : folder);
        fillChoices(dialog, ids::control::AddMethod, ids::MethodAdd, ids::MethodUpdateAndAdd,
                    static_cast<int>(choice.updateMode));
        fillChoices(dialog, ids::control::AddLevel, ids::LevelBest, ids::LevelNone,
                    levelIndex(choice.level));
    };
    handlers.accept = [&choice, password](ui::WindowHandle dialog) {
        const WString folder = ui::getDialogItemText(dialog, ids::control::ArchiveFolder);
        // The same empty-means-root rule applies on the way back, so a blank folder field joins
        // the name to "\".
        choice.archive = fs::joinPath(folder.empty() ? u"\\" : folder,
                                      ui::getDialogItemText(dialog, ids::control::ArchiveName));
        const int method = chosenIndex(dialog, ids::control::AddMethod);
        // A negative index, meaning nothing is chosen, falls back to mode 0.
        choice.updateMode = method < 0 ? 0 : static_cast<std::uint32_t>(method);
        choice.level = levelAt(chosenIndex(dialog, ids::control::AddLevel));
        // The text is handed to the choice; whatever is left in the holder is still wiped by its
        // destructor.
        choice.password = std::move(password->text);
        return true;
    };
    handlers.command = [password](ui::WindowHandle dialog, int id) {
        switch (id) {
            case ids::control::BrowseFolder:
                (void)core::fileDialog::browseIntoField(dialog, ids::control::ArchiveFolder);
                return true;
            case ids::control::SetPassword:
                (void)askNewPassword(dialog, password->text);
                return true;
            default:
                return false;
        }
    };
    return runDialog(ids::dialog::AddToArchive, owner, std::move(handlers)) == ui::id::Ok;
}

}  // namespace zavro::zip
