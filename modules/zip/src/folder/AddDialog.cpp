#include <array>
#include <memory>

#include "ZipDialogs.h"
#include "ZipResources.h"
#include "core/FileDialogs.h"
#include "platform/base/SecureWipe.h"
#include "platform/fs/DevicePath.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

constexpr std::size_t kMaxPath = 260;

struct AddState final : ui::WindowState {
    explicit AddState(AddChoice& choice) : choice(choice), password(choice.password) {}
    ~AddState() override { secureWipe(password); }
    AddState(const AddState&) = delete;
    AddState& operator=(const AddState&) = delete;
    AddChoice& choice;
    WString password;  // set with the password button, kept only on OK
};

void initialise(ui::WindowHandle dialog, const AddChoice& choice) {
    ui::setDialogItemText(dialog, ids::control::ArchiveName, fs::pathName(choice.archive));
    const WString folder = fs::parentPath(choice.archive);
    ui::setDialogItemText(dialog, ids::control::ArchiveFolder, folder.empty() ? u"\\" : folder);
    fillChoices(dialog, ids::control::AddMethod, ids::MethodAdd, ids::MethodUpdateAndAdd,
                static_cast<int>(choice.updateMode));
    fillChoices(dialog, ids::control::AddLevel, ids::LevelBest, ids::LevelNone,
                levelIndex(choice.level));
}

void browse(ui::WindowHandle dialog) {
    const WString start = ui::getDialogItemText(dialog, ids::control::ArchiveFolder);
    std::array<char16_t, kMaxPath> chosen{};
    ZOpenFileName record;
    record.owner = dialog;
    record.file = chosen.data();
    record.maxFile = static_cast<std::uint32_t>(chosen.size());
    record.initialDir = start.c_str();
    if (ZShellBrowseForFolder(&record, nullptr) == 1)
        ui::setDialogItemText(dialog, ids::control::ArchiveFolder, chosen.data());
}

void accept(ui::WindowHandle dialog, AddState& state) {
    AddChoice& choice = state.choice;
    const WString folder = ui::getDialogItemText(dialog, ids::control::ArchiveFolder);
    choice.archive = fs::joinPath(folder.empty() ? u"\\" : folder,
                                  ui::getDialogItemText(dialog, ids::control::ArchiveName));
    const int method = chosenIndex(dialog, ids::control::AddMethod);
    choice.updateMode = method < 0 ? 0 : static_cast<std::uint32_t>(method);
    choice.level = levelAt(chosenIndex(dialog, ids::control::AddLevel));
    choice.password = std::move(state.password);
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        auto* choice = reinterpret_cast<AddChoice*>(lParam);
        initialise(dialog, *choice);
        ui::setDialogState(dialog, std::make_unique<AddState>(*choice));
        return 1;
    }
    auto* state = ui::dialogStateOf<AddState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    switch (static_cast<int>(wParam & 0xFFFF)) {
        case ids::control::BrowseFolder:
            browse(dialog);
            return 1;
        case ids::control::SetPassword:
            (void)askNewPassword(dialog, state->password);
            return 1;
        case ui::id::Ok:
            accept(dialog, *state);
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

bool askAddToArchive(ui::WindowHandle owner, AddChoice& choice) noexcept {
    return ui::dialogBox(support::textModule(), ids::dialog::AddToArchive, owner, &procedure,
                         reinterpret_cast<ui::LParam>(&choice)) == ui::id::Ok;
}

}  // namespace zavro::zip
