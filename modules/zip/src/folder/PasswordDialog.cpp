/*
 * Asks for a password into the caller's fixed buffer and reads the remember choice. Input is
 * limited to one character less than the buffer, leaving room for the terminator. On OK the
 * field's text is copied into the buffer and terminated at the copied count. On cancel the whole
 * buffer is wiped and false is returned.
 */
#include <algorithm>

#include "ZipDialogs.h"
#include "ZipResources.h"
#include "platform/base/SecureWipe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"

namespace zavro::zip {

bool askPassword(ui::WindowHandle owner, std::span<char16_t> password, bool& remember) noexcept {
    // An empty buffer has no room for a terminator, and password.size() - 1 would wrap, so it is
    // refused at once.
    if (password.empty())
        return false;
    DialogHandlers handlers;
    // remember is captured by value for showing the box, and by reference in accept so the choice
    // reaches the caller.
    handlers.init = [password, remember](ui::WindowHandle dialog) {
        // A longer text typed would not be the password the engine uses.
        ui::sendDialogItemMessage(dialog, ids::control::Password, ui::edit::msg::LimitText,
                                  password.size() - 1);
        ui::checkDialogButton(dialog, ids::control::RememberPassword,
                              remember ? ui::button::kChecked : ui::button::kUnchecked);
    };
    handlers.accept = [password, &remember](ui::WindowHandle dialog) {
        const auto copied = ui::sendDialogItemMessage(dialog, ids::control::Password,
                                                      ui::msg::GetText, password.size(),
                                                      ui::toLParam(password.data()));
        // The clamp keeps the terminator inside the buffer; for a 64-unit buffer, a count of 10
        // writes at index 10 and a count of 100 at index 63.
        password[static_cast<std::size_t>(
            std::clamp<ui::LResult>(copied, 0, static_cast<ui::LResult>(password.size()) - 1))] =
            u'\0';
        remember = ui::isDialogButtonChecked(dialog, ids::control::RememberPassword) ==
                   ui::button::kChecked;
        return true;
    };
    if (runDialog(ids::dialog::AskPassword, owner, std::move(handlers)) == ui::id::Ok)
        return true;
    secureWipe(password);
    return false;
}

}  // namespace zavro::zip
