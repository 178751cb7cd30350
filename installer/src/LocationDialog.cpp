/*
 * Shows a modal dialog that asks where the packages go and in which language, and reports the
 * answer. chooseLocation passes a Request through the init parameter; the Request points at the
 * options and at an empty result. On InitDialog the procedure copies the options into a
 * LocationState owned by the dialog and fills both combo boxes. On OK the current selections
 * become a LocationChoice, written through the result pointer, which chooseLocation returns once
 * dialogBox comes back; Cancel leaves the result empty.
 */
#include "LocationDialog.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::installer {

namespace {

inline constexpr std::uint32_t kTemplate = 40200;

namespace control {
inline constexpr int StorageLabel = 40201;
inline constexpr int Storage = 40202;
inline constexpr int LanguageLabel = 40203;
inline constexpr int Language = 40204;
}  // namespace control

inline constexpr std::uint32_t kMainMemoryText = 40205;

struct LocationState final : ui::WindowState {
    LocationOptions options;
    std::optional<LocationChoice>* result = nullptr;
};

struct Request {
    const LocationOptions* options;
    std::optional<LocationChoice>* result;
};

void fill(ui::WindowHandle dialog, int id, const std::vector<WString>& items, std::size_t selected) {
    for (const WString& item : items) {
        ui::sendDialogItemMessage(dialog, id, ui::combobox::msg::AddString, 0,
                                  reinterpret_cast<ui::LParam>(item.c_str()));
    }
    ui::sendDialogItemMessage(dialog, id, ui::combobox::msg::SetCurSel, selected);
}

void show(ui::WindowHandle dialog, std::initializer_list<int> ids, bool visible) {
    for (const int id : ids)
        ui::showWindow(ui::getDialogItem(dialog, id), visible ? ui::sw::Show : ui::sw::Hide);
}

// Matches without regard to case; an absent item, or one not in the list, yields 0, the first
// entry.
std::size_t indexOf(const std::vector<WString>& items, const std::optional<WString>& item) {
    if (!item)
        return 0;
    const auto found = std::find_if(items.begin(), items.end(), [&](const WString& candidate) {
        return text::compareNoCase(candidate, *item) == 0;
    });
    return found == items.end() ? 0 : static_cast<std::size_t>(found - items.begin());
}

void initialise(ui::WindowHandle dialog, const LocationOptions& options) {
    std::vector<WString> storages{support::loadText(kMainMemoryText)};
    storages.insert(storages.end(), options.cards.begin(), options.cards.end());
    // The proposed card is counted after the main memory.
    const std::size_t card = options.proposedCard ? indexOf(options.cards, options.proposedCard) + 1 : 0;
    // The main memory entry keeps the list non-empty, so size() - 1 cannot wrap.
    fill(dialog, control::Storage, storages, std::min(card, storages.size() - 1));
    show(dialog, {control::StorageLabel, control::Storage}, options.chooseStorage);
    fill(dialog, control::Language, options.languages, indexOf(options.languages, options.language));
    // The language list is filled even when hidden, so choice still reads its selection.
    show(dialog, {control::LanguageLabel, control::Language}, options.languages.size() > 1);
}

LocationChoice choice(ui::WindowHandle dialog, const LocationOptions& options) {
    LocationChoice chosen{{}, options.language};
    const auto storage = ui::sendDialogItemMessage(dialog, control::Storage, ui::combobox::msg::GetCurSel);
    // Index 0 is the main memory and no selection reads as negative; both cases, and a hidden
    // storage list, leave the destination empty. Selection 2 with cards {"A", "B"} gives "\B\".
    if (options.chooseStorage && storage > 0 && static_cast<std::size_t>(storage) <= options.cards.size())
        chosen.destination = u"\\" + options.cards[static_cast<std::size_t>(storage) - 1] + u"\\";
    const auto language = ui::sendDialogItemMessage(dialog, control::Language, ui::combobox::msg::GetCurSel);
    // Without a valid selection the language stays the one passed in.
    if (language >= 0 && static_cast<std::size_t>(language) < options.languages.size())
        chosen.language = options.languages[static_cast<std::size_t>(language)];
    return chosen;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        const auto* request = reinterpret_cast<const Request*>(lParam);
        auto state = std::make_unique<LocationState>();
        state->options = *request->options;
        state->result = request->result;
        initialise(dialog, state->options);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    // Messages that arrive before InitDialog find no state and return 0.
    auto* state = ui::dialogStateOf<LocationState>(dialog);
    if (message != ui::msg::Command || state == nullptr)
        return 0;
    // The low word of wParam carries the control identifier.
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == ui::id::Ok)
        *state->result = choice(dialog, state->options);
    if (id == ui::id::Ok || id == ui::id::Cancel) {
        ui::endDialog(dialog, id);
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<LocationChoice> chooseLocation(ui::WindowHandle owner, const LocationOptions& options) {
    std::optional<LocationChoice> result;
    const Request request{&options, &result};
    ui::dialogBox(support::textModule(), kTemplate, owner, &procedure,
                  reinterpret_cast<ui::LParam>(&request));
    return result;
}

}  // namespace zavro::installer
