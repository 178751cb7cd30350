/*
 * Runs the registry's modal overwrite or delete question and turns the pressed button into a
 * core::Answer. askConfirmation passes a Question from its own stack as the dialog's init
 * parameter. At init the procedure fills in the message and, for deletes, relabels the two proceed
 * buttons. A later command whose id is in kButtons ends the dialog with that button's answer as
 * its result.
 */
#include "ConfirmDialog.h"

#include "RegistryResources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

namespace control = ids::control;

struct Question {
    bool deleting;
    WStringView message;
};

struct ButtonAnswer {
    int control;
    core::Answer answer;
};
// Each control id maps to the answer that becomes the dialog's result value, which askConfirmation
// casts back to core::Answer.
constexpr ButtonAnswer kButtons[] = {
    {control::ConfirmProceed, core::Answer::Yes},
    {control::ConfirmProceedAll, core::Answer::YesToAll},
    {control::ConfirmSkip, core::Answer::No},
    {control::ConfirmSkipAll, core::Answer::NoToAll},
    {ui::id::Cancel, core::Answer::Cancel},
};

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            // lParam here is the address of askConfirmation's local Question, valid because
            // dialogBox does not return until the dialog ends.
            const auto& question = *reinterpret_cast<const Question*>(lParam);
            ui::setDialogItemText(dialog, control::ConfirmMessage, question.message);
            if (question.deleting) {
                ui::setDialogItemText(dialog, control::ConfirmProceed,
                                      support::loadText(ids::DeleteButton));
                ui::setDialogItemText(dialog, control::ConfirmProceedAll,
                                      support::loadText(ids::DeleteAllButton));
            }
            return 1;
        }
        if (message != ui::msg::Command)
            return 0;
        // A command from a control not in the table returns 0 and leaves the dialog open.
        for (const auto& [button, answer] : kButtons) {
            if (button == static_cast<int>(wParam & 0xFFFF)) {
                ui::endDialog(dialog, static_cast<std::intptr_t>(answer));
                return 1;
            }
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

core::Answer askConfirmation(ui::WindowHandle owner, bool deleting, WStringView message) noexcept {
    const Question question{deleting, message};
    const std::intptr_t answer = ui::dialogBox(support::textModule(), ids::dialog::Confirm, owner,
                                               &procedure, reinterpret_cast<ui::LParam>(&question));
    // Any negative result is read as Cancel; for example -1 gives Answer::Cancel, and other
    // results are cast straight back to the answer stored at endDialog.
    return answer < 0 ? core::Answer::Cancel : static_cast<core::Answer>(answer);
}

}  // namespace zavro::registryfolders
