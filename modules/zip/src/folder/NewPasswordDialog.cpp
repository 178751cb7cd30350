#include "ZipDialogs.h"
#include "ZipResources.h"
#include "platform/base/SecureWipe.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

// What the engine's password buffer holds, less room to spare.
constexpr std::size_t kMaxNewPassword = 80;

struct NewPasswordState final : ui::WindowState {
    explicit NewPasswordState(WString& password) : password(password) {}
    WString& password;
};

// True when the two fields agree on a password, which is then kept.
bool accept(ui::WindowHandle dialog, WString& out) {
    WString password = ui::getDialogItemText(dialog, ids::control::Password);
    WString confirmation = ui::getDialogItemText(dialog, ids::control::Confirmation);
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
    secureWipe(out);
    out = std::move(password);
    return true;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        for (const int field : {ids::control::Password, ids::control::Confirmation}) {
            ui::sendDialogItemMessage(dialog, field, ui::edit::msg::LimitText, kMaxNewPassword);
        }
        ui::setDialogState(dialog, std::make_unique<NewPasswordState>(
                                       *reinterpret_cast<WString*>(lParam)));
        return 1;
    }
    auto* state = ui::dialogStateOf<NewPasswordState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    switch (static_cast<int>(wParam & 0xFFFF)) {
        case ui::id::Ok:
            if (accept(dialog, state->password))
                ui::endDialog(dialog, ui::id::Ok);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

bool askNewPassword(ui::WindowHandle owner, WString& password) noexcept {
    return ui::dialogBox(support::textModule(), ids::dialog::NewPassword, owner, &procedure,
                         reinterpret_cast<ui::LParam>(&password)) == ui::id::Ok;
}

}  // namespace zavro::zip
