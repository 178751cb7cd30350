/*
 * Runs the storage page of the options. The page edits a copy of PanelSettings that editStorages
 * passes through the dialog's init parameter. On init it lists program memory, main storage and
 * the cards now present, creates a check box per name in the place of a hidden placeholder
 * control, and sets the display-mode and action radio buttons. Ok writes the controls back into
 * the copy before ending the dialog, and editStorages then copies it into the caller's settings;
 * Cancel leaves the caller's settings untouched.
 */
#include <algorithm>

#include "OptionsPages.h"
#include "TodayStrings.h"
#include "platform/fs/StorageCards.h"
#include "platform/text/Case.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::today {

namespace {

// The check boxes' area shows this many rows.
constexpr int kVisibleRows = 4;

// Lives in the dialog from InitDialog on; `settings` points at the copy made by editStorages and
// `names` gives the check boxes' order.
struct StoragePageState final : ui::WindowState {
    PanelSettings* settings = nullptr;
    std::vector<WString> names;
};

// Program memory, the main storage and the cards present now.
std::vector<WString> storageNames() {
    std::vector<WString> names = {support::loadText(ids::ProgramMemory),
                                  support::loadText(ids::MainStorage)};
    fs::FindData card;
    auto finder = fs::StorageCardFinder::findFirst(card);
    // A null finder means no card, and the loop body never runs; otherwise findNext fills `card`
    // until it returns false.
    for (bool more = finder != nullptr; more; more = finder->findNext(card))
        names.push_back(card.name);
    return names;
}

void addCheckBoxes(ui::WindowHandle dialog, const StoragePageState& state) {
    const ui::WindowHandle area = ui::getDialogItem(dialog, page::StorageChecks);
    const ui::Rect screen = ui::windowRect(area);
    const ui::Point origin = ui::screenToClient(dialog, {screen.left, screen.top});
    // Example: an area 80 pixels tall gives rows of 20; the sixth name lands at origin.y + 100,
    // below the area. The row is at least 1 even for an area shorter than four pixels.
    const int row = std::max(screen.height() / kVisibleRows, 1);
    // The area only marks the place: the check boxes take the pen there.
    ui::showWindow(area, ui::sw::Hide);
    for (std::size_t index = 0; index < state.names.size(); ++index) {
        // Check box ids run from FirstStorage in the order of `names`, and readControls reads them
        // back by the same index.
        const int id = page::FirstStorage + static_cast<int>(index);
        const ui::WindowHandle box = ui::createWindow(ui::CreateParams{
            .className = ui::button::kClassName,
            .text = state.names[index],
            .style = ui::style::Child | ui::style::Visible | ui::style::TabStop |
                     ui::button::style::AutoCheckBox,
            .rect = ui::Rect::fromSize(origin.x, origin.y + row * static_cast<int>(index),
                                       screen.width(), row),
            .parent = dialog,
            .id = id,
        });
        // Gives each new box the dialog's font, so it matches the page's other controls.
        ui::sendMessage(box, ui::msg::SetFont,
                        static_cast<ui::WParam>(ui::sendMessage(dialog, ui::msg::GetFont)));
        // Checked means shown: a name that the settings hide starts unchecked.
        ui::checkDialogButton(dialog, id, !state.settings->hides(state.names[index]));
    }
}

void readControls(ui::WindowHandle dialog, StoragePageState& state) {
    PanelSettings& settings = *state.settings;
    // Storages that are not here now (a card taken out) stay hidden.
    std::erase_if(settings.hideStorages, [&](const WString& hidden) {
        return std::any_of(state.names.begin(), state.names.end(),
                           [&](const WString& name) { return text::equalsNoCase(name, hidden); });
    });
    for (std::size_t index = 0; index < state.names.size(); ++index) {
        if (!ui::isDialogButtonChecked(dialog, page::FirstStorage + static_cast<int>(index)))
            settings.hideStorages.push_back(state.names[index]);
    }
    // The four display-mode radio buttons have consecutive ids from ShowFree, so the mode is the
    // offset of the checked one; if none is checked the mode keeps its old value.
    for (int mode = 0; mode < 4; ++mode) {
        if (ui::isDialogButtonChecked(dialog, page::ShowFree + mode))
            settings.storageDisplayMode = static_cast<StorageMode>(mode);
    }
    settings.storageAction = ui::isDialogButtonChecked(dialog, page::ShowProperties) ? 1 : 0;
}

ui::LResult storagePageProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                            ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<StoragePageState>();
        // The pointer comes from editStorages' dialogBox call and stays valid for the dialog's
        // lifetime because the modal call does not return before endDialog.
        state->settings = reinterpret_cast<PanelSettings*>(lParam);
        state->names = storageNames();
        addCheckBoxes(dialog, *state);
        ui::checkRadioButton(
            dialog, page::ShowFree, page::ShowFree + 3,
            page::ShowFree + static_cast<int>(state->settings->storageDisplayMode));
        ui::checkRadioButton(
            dialog, page::OpenFolder, page::ShowProperties,
            state->settings->storageAction ? page::ShowProperties : page::OpenFolder);
        ui::setDialogState(dialog, std::move(state));
        // Returns 1 to let the dialog set the default focus.
        return 1;
    }
    auto* state = ui::dialogStateOf<StoragePageState>(dialog);
    // Messages before InitDialog or without stored state are left to the dialog's default
    // handling.
    if (message != ui::msg::Command || state == nullptr)
        return 0;
    const int command = ui::loWord(wParam);
    // Controls are read before endDialog so that the copy holds the page's values when dialogBox
    // returns Ok.
    if (command == ui::id::Ok)
        readControls(dialog, *state);
    if (command == ui::id::Ok || command == ui::id::Cancel) {
        ui::endDialog(dialog, command);
        return 1;
    }
    return 0;
}

}  // namespace

bool editStorages(ui::WindowHandle owner, PanelSettings& settings) {
    // Works on a copy, so a cancelled or failed dialog leaves `settings` exactly as it was.
    PanelSettings edited = settings;
    if (ui::dialogBox(support::textModule(), page::Storages, owner, &storagePageProc,
                      reinterpret_cast<ui::LParam>(&edited)) != ui::id::Ok)
        return false;
    settings = edited;
    return true;
}

}  // namespace zavro::today
