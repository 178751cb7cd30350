/*
 * Asks for a name in a modal dialog and creates a sub-key of that name under the given parent key.
 * newKey keeps a NewKeyState on its stack and passes it as the init parameter. The procedure
 * stores a reference to it in a DialogState attached to the dialog. On OK, accept checks the name,
 * creates the key and records the name in that state, which newKey returns once the dialog has
 * ended. OwnerTitle shows the new-key title on the owner while the dialog is open.
 */
#include "NewKeyDialog.h"

#include <memory>

#include "OwnerTitle.h"
#include "RegistryResources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

constexpr std::size_t kNameChars = 254;

struct NewKeyState {
    const registry::Key& parent;
    // Set only when a key was newly created; it stays empty when the key already existed or
    // creation failed.
    std::optional<WString> made;
};

// The dialog's hold on the caller's state.
struct DialogState final : ui::WindowState {
    explicit DialogState(NewKeyState& state) noexcept : state(state) {}
    // A reference into newKey's stack frame, usable only while dialogBox is still running.
    NewKeyState& state;
};

void show(ui::WindowHandle dialog, std::uint32_t text, std::uint32_t flags) {
    ui::messageBox(dialog, support::loadText(text), support::loadText(ids::ErrorTitle), flags);
}

// True when the dialog may close.
bool accept(ui::WindowHandle dialog, NewKeyState& state) {
    const WString name = ui::getDialogItemText(dialog, ids::control::Name);
    if (name.empty())
        return true;
    // A backslash is the only case that returns false, keeping the dialog open so the name can be
    // corrected.
    if (name.find(u'\\') != WString::npos) {
        show(dialog, ids::BackslashInKeyName, ui::mb::Ok | ui::mb::IconExclamation);
        return false;
    }
    // A failed create and an existing key each show an error and still close the dialog; only a
    // new key sets made, so the caller gets nothing in those cases.
    auto created = state.parent.create(name);
    if (!created)
        show(dialog, ids::NewKeyFailed, ui::mb::Ok | ui::mb::IconHand);
    else if (created->existed)
        show(dialog, ids::NewKeyExists, ui::mb::Ok | ui::mb::IconHand);
    else
        state.made = name;
    return true;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        // The edit control refuses input beyond kNameChars characters.
        ui::sendDialogItemMessage(dialog, ids::control::Name, ui::edit::msg::LimitText, kNameChars);
        ui::setDialogState(dialog,
                           std::make_unique<DialogState>(*reinterpret_cast<NewKeyState*>(lParam)));
        return 1;
    }
    auto* held = ui::dialogStateOf<DialogState>(dialog);
    // Messages before InitDialog find no state and are left unhandled.
    if (message != ui::msg::Command || !held)
        return 0;
    NewKeyState* state = &held->state;
    switch (static_cast<int>(wParam & 0xFFFF)) {
        case ui::id::Ok:
            // OK closes only when accept allows it; Cancel always closes without creating
            // anything.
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

}  // namespace

std::optional<WString> newKey(ui::WindowHandle owner, const registry::Key& parent) noexcept {
    try {
        NewKeyState state{parent, std::nullopt};
        // The owner's previous title comes back when title goes out of scope, after dialogBox has
        // returned.
        const OwnerTitle title(owner, support::loadText(ids::NewKeyTitle));
        ui::dialogBox(support::textModule(), ids::dialog::NewKey, owner, &procedure,
                      reinterpret_cast<ui::LParam>(&state));
        // Read after the modal dialog has ended, so it holds whatever accept recorded.
        return state.made;
    } catch (...) {
        // Any throw, including one from loading the title text, ends with no key reported.
        return std::nullopt;
    }
}

}  // namespace zavro::registryfolders
