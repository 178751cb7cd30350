/*
 * Runs the modal find dialog and returns the search the user confirmed. askSearchRequest seeds an
 * Exchange with the previous request and passes its address as the dialog's creation parameter. At
 * InitDialog the procedure stores that pointer in the window's user data and fills the controls
 * from it. On OK it writes the controls back into the same Exchange before ending the dialog.
 */
#include "FindDialog.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::viewer {

namespace {

// Lives on askSearchRequest's stack for the whole modal run; the procedure reaches it only through
// the stored pointer.
struct Exchange {
    SearchRequest request;
};

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    switch (message) {
        case ui::msg::InitDialog: {
            // Stored because later messages carry no pointer to the Exchange.
            ui::setWindowLong(dialog, ui::wl::UserData, lParam);
            const auto* exchange = reinterpret_cast<const Exchange*>(lParam);
            ui::setWindowText(ui::getDialogItem(dialog, findDialog::Text), exchange->request.text);
            ui::checkDialogButton(
                dialog, findDialog::WholePhrase,
                exchange->request.wholePhrase ? ui::button::kChecked : ui::button::kUnchecked);
            ui::checkDialogButton(
                dialog, findDialog::MatchCase,
                exchange->request.matchCase ? ui::button::kChecked : ui::button::kUnchecked);
            return 1;
        }
        case ui::msg::Command: {
            // The low 16 bits of wParam carry the control id.
            const int id = static_cast<int>(wParam & 0xFFFF);
            if (id == ui::id::Ok) {
                auto* exchange =
                    reinterpret_cast<Exchange*>(ui::getWindowLong(dialog, ui::wl::UserData));
                exchange->request.text = ui::getDialogItemText(dialog, findDialog::Text);
                exchange->request.wholePhrase =
                    ui::isDialogButtonChecked(dialog, findDialog::WholePhrase) ==
                    ui::button::kChecked;
                exchange->request.matchCase =
                    ui::isDialogButtonChecked(dialog, findDialog::MatchCase) ==
                    ui::button::kChecked;
                ui::endDialog(dialog, ui::id::Ok);
                return 1;
            }
            if (id == ui::id::Cancel) {
                ui::endDialog(dialog, ui::id::Cancel);
                return 1;
            }
            // Other commands return 0 as not handled here.
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace

std::optional<SearchRequest> askSearchRequest(ui::WindowHandle owner,
                                              const std::optional<SearchRequest>& last) {
    // With no earlier request the controls start from a default-constructed SearchRequest.
    Exchange exchange{last.value_or(SearchRequest{})};
    const std::intptr_t answer = ui::dialogBox(support::textModule(), findDialog::Template, owner,
                                               &procedure, reinterpret_cast<ui::LParam>(&exchange));
    // Confirming with an empty text counts as cancelling, so callers never receive an empty
    // search.
    if (answer != ui::id::Ok || exchange.request.text.empty())
        return std::nullopt;
    return exchange.request;
}

}  // namespace zavro::viewer
