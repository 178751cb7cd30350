/*
 * Runs the modal password dialog for encrypting or decrypting. askPassword hands the dialog a
 * state object on its own stack, and on init the procedure copies it into state owned by the
 * window. The procedure then routes commands: edits toggle OK, the settings button opens the
 * settings dialog and redraws the algorithm line, OK calls accept, and Cancel closes. Passwords
 * are read into fixed stack buffers that are wiped when they go, and reach the caller only through
 * the record on OK.
 */
#include "PasswordDialog.h"

#include <algorithm>
#include <array>

#include "CipherResources.h"
#include "ProcessSettings.h"
#include "SettingsDialog.h"
#include "platform/base/SecureWipe.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::crypt {

namespace {

// Refers to the caller's record rather than copying it, so accept writes straight into it; a
// cancelled dialog leaves the record untouched.
struct PasswordState final : ui::WindowState {
    PasswordState(ZCryptPasswordRecord& record, bool encrypt) : record(record), encrypt(encrypt) {}
    ZCryptPasswordRecord& record;
    bool encrypt;
};

// What a password field holds, read without a copy on the heap and wiped when it goes.
class FieldText {
public:
    FieldText(ui::WindowHandle dialog, int control) noexcept {
        const auto copied = ui::sendDialogItemMessage(dialog, control, ui::msg::GetText,
                                                      m_text.size(), ui::toLParam(m_text.data()));
        // The copied count is clamped to 0..kMaxPassword, so a negative reply gives an empty view.
        m_length = static_cast<std::size_t>(std::clamp<ui::LResult>(copied, 0, kMaxPassword));
    }
    ~FieldText() { secureWipe(m_text); }
    FieldText(const FieldText&) = delete;
    FieldText& operator=(const FieldText&) = delete;

    [[nodiscard]] WStringView view() const noexcept { return {m_text.data(), m_length}; }

private:
    // One character more than the limit leaves room for the terminator that the text request
    // writes.
    std::array<char16_t, kMaxPassword + 1> m_text{};
    std::size_t m_length = 0;
};

void showAlgorithm(ui::WindowHandle dialog) {
    const CipherSettings& settings = processSettings();
    ui::setDialogItemText(dialog, control::AlgorithmLine,
                          support::formatText(strings::AlgorithmLine, settings.algorithm,
                                              static_cast<int>(settings.bits)));
}

void initialise(ui::WindowHandle dialog, const PasswordState& state) {
    // The engine takes at most this many characters: a longer text typed would not be the
    // password used.
    for (const int field : {control::Password, control::Confirmation})
        ui::sendDialogItemMessage(dialog, field, ui::edit::msg::LimitText, kMaxPassword);
    ui::checkDialogButton(dialog, control::DeleteSource,
                          state.record.deleteSource ? ui::button::kChecked
                                                    : ui::button::kUnchecked);
    // OK starts disabled; only a change notification from a password field enables it.
    ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), false);
    if (state.encrypt)
        showAlgorithm(dialog);
}

// True when the dialog may close: a password, confirmed when encrypting, now in the record.
bool accept(ui::WindowHandle dialog, PasswordState& state) {
    const FieldText password(dialog, control::Password);
    if (password.view().empty()) {
        ui::beep();
        return false;
    }
    // The confirmation is read only when encrypting, so a decrypt dialog accepts any non-empty
    // password.
    if (state.encrypt && FieldText(dialog, control::Confirmation).view() != password.view()) {
        ui::messageBox(dialog, support::loadText(strings::PasswordMismatch),
                       support::loadText(strings::Error), ui::mb::Ok | ui::mb::IconHand);
        return false;
    }
    // The copy writes up to kMaxPassword characters plus a terminator into the record's buffer.
    char16_t* const out = state.record.password;
    std::copy(password.view().begin(), password.view().end(), out);
    out[password.view().size()] = u'\0';
    state.record.deleteSource =
        ui::isDialogButtonChecked(dialog, control::DeleteSource) == ui::button::kChecked ? 1 : 0;
    return true;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        const auto* given = reinterpret_cast<const PasswordState*>(lParam);
        auto state = std::make_unique<PasswordState>(given->record, given->encrypt);
        initialise(dialog, *state);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    // Messages that arrive before InitDialog find no state and return as unhandled.
    auto* state = ui::dialogStateOf<PasswordState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    // The low word of wParam is the control id, and the high word is the notification code.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    switch (id) {
        case control::Password:
        case control::Confirmation:
            if (code == ui::edit::notify::Change) {
                // Only the edited field's length counts. Text typed into the confirmation alone
                // enables OK, and emptying either field disables it.
                const auto length =
                    ui::sendDialogItemMessage(dialog, id, ui::msg::GetTextLength);
                ui::enableWindow(ui::getDialogItem(dialog, ui::id::Ok), length > 0);
            }
            return 1;
        case control::SettingsButton:
            // The line is redrawn only when the settings dialog ended with OK, since only then did
            // the process settings change.
            if (showSettingsDialog(dialog))
                showAlgorithm(dialog);
            return 1;
        case ui::id::Ok:
            if (accept(dialog, *state))
                ui::endDialog(dialog, ui::id::Ok);
            return 1;
        case ui::id::Cancel:
            ui::endDialog(dialog, ui::id::Cancel);
            return 1;
        default:
            return 0;
    }
}

// Decrypting uses one template; encrypting picks the portrait or landscape one by the screen's
// current orientation.
std::uint32_t templateFor(bool encrypt) noexcept {
    if (!encrypt)
        return dialog::Decrypt;
    return ui::orientation() == ui::Orientation::Landscape ? dialog::EncryptLandscape
                                                           : dialog::EncryptPortrait;
}

}  // namespace

bool askPassword(ZCryptPasswordRecord& record, bool encrypt, ui::WindowHandle owner) noexcept {
    PasswordState state(record, encrypt);
    return ui::dialogBox(support::textModule(), templateFor(encrypt), owner, &procedure,
                         reinterpret_cast<ui::LParam>(&state)) == ui::id::Ok;
}

}  // namespace zavro::crypt
