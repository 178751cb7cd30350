/*
 * Asks for a new password twice, with both fields limited to kMaxNewPassword characters. Accept
 * refuses differing or empty entries with a message and leaves the caller's string untouched.
 * Otherwise it wipes the old value and moves the new one in. The confirmation text is always
 * wiped, and the typed password is wiped too when it is refused.
 */
#include "ZipDialogs.h"
#include "ZipResources.h"
#include "platform/base/SecureWipe.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

// What the engine's password buffer holds, less room to spare.
constexpr std::size_t kMaxNewPassword = 80;

// True when the two fields agree on a password, which is then kept.
bool accept(ui::WindowHandle dialog, WString& out) {
    WString password = ui::getDialogItemText(dialog, ids::control::Password);
    WString confirmation = ui::getDialogItemText(dialog, ids::control::Confirmation);
    // The difference is checked first, so two empty fields give EmptyPassword, while one empty
    // field and one filled field give PasswordsDiffer.
    const std::uint32_t refused = password != confirmation ? ids::PasswordsDiffer
                                  : password.empty()       ? ids::EmptyPassword
                                                           : 0;
    secureWipe(confirmation);
    if (refused != 0) {
        secureWipe(password);
        ui::messageBox(dialog, support::loadText(refused),
                       support::loadText(ids::CompressionError), ui::mb::Ok | ui::mb::IconHand);
        return false;
    }
    // The previous password is wiped before it is replaced.
    secureWipe(out);
    out = std::move(password);
    return true;
}

}  // namespace

bool askNewPassword(ui::WindowHandle owner, WString& password) noexcept {
    DialogHandlers handlers;
    handlers.init = [](ui::WindowHandle dialog) {
        // The same limit is set on both fields, so a confirmation cannot be longer than the
        // password.
        for (const int field : {ids::control::Password, ids::control::Confirmation})
            ui::sendDialogItemMessage(dialog, field, ui::edit::msg::LimitText, kMaxNewPassword);
    };
    handlers.accept = [&password](ui::WindowHandle dialog) { return accept(dialog, password); };
    return runDialog(ids::dialog::NewPassword, owner, std::move(handlers)) == ui::id::Ok;
}

}  // namespace zavro::zip
