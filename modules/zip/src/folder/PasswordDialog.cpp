#include <algorithm>
#include <memory>

#include "ZipDialogs.h"
#include "ZipResources.h"
#include "platform/base/SecureWipe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"

namespace zavro::zip {

namespace {

struct Request {
    std::span<char16_t> password;
    bool& remember;
};

struct RequestState final : ui::WindowState {
    explicit RequestState(const Request& request) : request(request) {}
    Request request;
};

void accept(ui::WindowHandle dialog, const Request& request) {
    const std::span<char16_t> out = request.password;
    const auto copied = ui::sendDialogItemMessage(dialog, ids::control::Password,
                                                  ui::msg::GetText, out.size(),
                                                  ui::toLParam(out.data()));
    out[static_cast<std::size_t>(std::clamp<ui::LResult>(copied, 0, out.size() - 1))] = u'\0';
    request.remember = ui::isDialogButtonChecked(dialog, ids::control::RememberPassword) ==
                       ui::button::kChecked;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        const auto* request = reinterpret_cast<const Request*>(lParam);
        // A longer text typed would not be the password the engine uses.
        ui::sendDialogItemMessage(dialog, ids::control::Password, ui::edit::msg::LimitText,
                                  request->password.size() - 1);
        ui::checkDialogButton(dialog, ids::control::RememberPassword,
                              request->remember ? ui::button::kChecked
                                                : ui::button::kUnchecked);
        ui::setDialogState(dialog, std::make_unique<RequestState>(*request));
        return 1;
    }
    const auto* state = ui::dialogStateOf<RequestState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    switch (static_cast<int>(wParam & 0xFFFF)) {
        case ui::id::Ok:
            accept(dialog, state->request);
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

bool askPassword(ui::WindowHandle owner, std::span<char16_t> password, bool& remember) noexcept {
    if (password.empty())
        return false;
    Request request{password, remember};
    if (ui::dialogBox(support::textModule(), ids::dialog::AskPassword, owner, &procedure,
                      reinterpret_cast<ui::LParam>(&request)) == ui::id::Ok) {
        return true;
    }
    secureWipe(password);
    return false;
}

}  // namespace zavro::zip
