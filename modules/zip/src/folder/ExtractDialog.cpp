#include <array>
#include <memory>

#include "ZipDialogs.h"
#include "ZipResources.h"
#include "core/FileDialogs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"
#include "zip/ZipEngine.h"

namespace zavro::zip {

namespace {

constexpr std::size_t kMaxPath = 260;

struct ExtractState final : ui::WindowState {
    explicit ExtractState(ExtractChoice& choice) : choice(choice) {}
    ExtractChoice& choice;
};

void initialise(ui::WindowHandle dialog, const ExtractChoice& choice) {
    ui::setDialogItemText(dialog, ids::control::Destination, choice.destination);
    ui::checkDialogButton(dialog, ids::control::KeepFolders,
                          (choice.bits & mode::KeepFolders) ? ui::button::kChecked
                                                            : ui::button::kUnchecked);
    fillChoices(dialog, ids::control::OverwriteMethod, ids::OverwriteAsk, ids::OverwriteNever,
                static_cast<int>(choice.bits & mode::OverwriteMask));
}

// The core's folder chooser, starting at the folder typed so far.
void browse(ui::WindowHandle dialog) {
    const WString start = ui::getDialogItemText(dialog, ids::control::Destination);
    std::array<char16_t, kMaxPath> chosen{};
    ZOpenFileName record;
    record.owner = dialog;
    record.file = chosen.data();
    record.maxFile = static_cast<std::uint32_t>(chosen.size());
    record.initialDir = start.c_str();
    if (ZShellBrowseForFolder(&record, nullptr) == 1)
        ui::setDialogItemText(dialog, ids::control::Destination, chosen.data());
}

void accept(ui::WindowHandle dialog, ExtractChoice& choice) {
    choice.destination = ui::getDialogItemText(dialog, ids::control::Destination);
    const int method = chosenIndex(dialog, ids::control::OverwriteMethod);
    choice.bits = (method < 0 ? 0 : static_cast<std::uint32_t>(method)) & mode::OverwriteMask;
    if (ui::isDialogButtonChecked(dialog, ids::control::KeepFolders) == ui::button::kChecked)
        choice.bits |= mode::KeepFolders;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        auto* choice = reinterpret_cast<ExtractChoice*>(lParam);
        initialise(dialog, *choice);
        ui::setDialogState(dialog, std::make_unique<ExtractState>(*choice));
        return 1;
    }
    auto* state = ui::dialogStateOf<ExtractState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    switch (static_cast<int>(wParam & 0xFFFF)) {
        case ids::control::Browse:
            browse(dialog);
            return 1;
        case ui::id::Ok:
            accept(dialog, state->choice);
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

bool askExtractTo(ui::WindowHandle owner, ExtractChoice& choice) noexcept {
    return ui::dialogBox(support::textModule(), ids::dialog::ExtractTo, owner, &procedure,
                         reinterpret_cast<ui::LParam>(&choice)) == ui::id::Ok;
}

}  // namespace zavro::zip
