#include "ZipDialogs.h"

#include "ZipResources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"

namespace zavro::zip {

namespace {

// Long paths keep their end, where the file's name is.
constexpr std::size_t kShownCharacters = 50;

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        const WStringView path = *reinterpret_cast<const WStringView*>(lParam);
        ui::setDialogItemText(dialog, ids::control::OverwriteName,
                              path.size() > kShownCharacters
                                  ? path.substr(path.size() - kShownCharacters)
                                  : path);
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id) {
        case ids::control::Replace:
        case ids::control::ReplaceAll:
        case ids::control::Skip:
        case ids::control::SkipAll:
        case ui::id::Cancel:
            ui::endDialog(dialog, id);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

core::Answer askOverwrite(ui::WindowHandle owner, WStringView path) noexcept {
    switch (ui::dialogBox(support::textModule(), ids::dialog::Overwrite, owner, &procedure,
                          reinterpret_cast<ui::LParam>(&path))) {
        case ids::control::Replace:
            return core::Answer::Yes;
        case ids::control::ReplaceAll:
            return core::Answer::YesToAll;
        case ids::control::Skip:
            return core::Answer::No;
        case ids::control::SkipAll:
            return core::Answer::NoToAll;
        default:
            return core::Answer::Cancel;
    }
}

}  // namespace zavro::zip
