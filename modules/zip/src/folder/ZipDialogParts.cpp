/*
 * Runs the module's modal dialogs through one window procedure, and supplies helpers for their
 * drop-down lists and compression levels. runDialog passes the address of its own DialogHandlers
 * as the creation parameter. On the init message, the procedure moves the handlers into per-dialog
 * state and calls init. After that it routes each command first to command, then to OK (gated by
 * accept) and to Cancel. The level helpers map between compression levels and positions in
 * kLevels, so a level list must be filled in that order for the indexes to match.
 */
#include "ZipDialogs.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

// The levels of the level lists' entries, best first.
constexpr std::uint32_t kLevels[] = {9, 5, 3, 1, 0};

// Owns the handlers for as long as the dialog lives, once the procedure has moved them out of
// runDialog's argument.
struct HandlersState final : ui::WindowState {
    explicit HandlersState(DialogHandlers handlers) : handlers(std::move(handlers)) {}
    DialogHandlers handlers;
};

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        // lParam is the address that runDialog passed. Moving out of it is valid here because the
        // dialog is modal, so runDialog's handlers are still alive while dialogBox runs.
        auto state = std::make_unique<HandlersState>(
            std::move(*reinterpret_cast<DialogHandlers*>(lParam)));
        if (state->handlers.init)
            state->handlers.init(dialog);
        // init runs before the state is attached, so any message sent while init fills the
        // controls finds no state and gets 0.
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    auto* state = ui::dialogStateOf<HandlersState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    const DialogHandlers& handlers = state->handlers;
    // The low 16 bits of wParam hold the id of the control or command.
    const int id = static_cast<int>(wParam & 0xFFFF);
    // command sees every id first, OK and Cancel included; returning true skips the default
    // handling below.
    if (handlers.command && handlers.command(dialog, id))
        return 1;
    if (id == ui::id::Ok) {
        // Without accept, OK always closes the dialog; with one, a false result keeps the dialog
        // open and still reports the message as handled.
        if (!handlers.accept || handlers.accept(dialog))
            ui::endDialog(dialog, ui::id::Ok);
        return 1;
    }
    if (id == ui::id::Cancel) {
        ui::endDialog(dialog, ui::id::Cancel);
        return 1;
    }
    return 0;
}

}  // namespace

std::intptr_t runDialog(std::uint32_t templateId, ui::WindowHandle owner,
                        DialogHandlers handlers) noexcept {
    return ui::dialogBox(support::textModule(), templateId, owner, &procedure,
                         reinterpret_cast<ui::LParam>(&handlers));
}

void fillChoices(ui::WindowHandle dialog, int combo, std::uint32_t firstText,
                 std::uint32_t lastText, int selected) {
    // The text ids are consecutive: firstText 10 and lastText 12 add three entries in that order,
    // and firstText above lastText adds none.
    for (std::uint32_t text = firstText; text <= lastText; ++text) {
        const WString label = support::loadText(text);
        ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::AddString, 0,
                                  ui::toLParam(label.c_str()));
    }
    ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::SetCurSel,
                              static_cast<ui::WParam>(selected));
}

int chosenIndex(ui::WindowHandle dialog, int combo) {
    return static_cast<int>(
        ui::sendDialogItemMessage(dialog, combo, ui::combobox::msg::GetCurSel));
}

int levelIndex(std::uint32_t level) noexcept {
    // The result is the position in kLevels: level 3 gives 2, while level 7, which is not listed,
    // gives -1.
    const auto* found = std::find(std::begin(kLevels), std::end(kLevels), level);
    return found == std::end(kLevels) ? -1 : static_cast<int>(found - std::begin(kLevels));
}

std::uint32_t levelAt(int index) noexcept {
    // An index outside 0..4, such as -1 from a list with nothing chosen, gives the normal level 5;
    // index 0 gives 9.
    return index < 0 || index >= static_cast<int>(std::size(kLevels))
               ? 5
               : kLevels[static_cast<std::size_t>(index)];
}

}  // namespace zavro::zip
