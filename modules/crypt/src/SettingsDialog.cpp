/*
 * Runs the settings dialog that picks the provider and algorithm for newly encrypted files. On
 * init the provider list is filled and the configured provider selected. Each provider choice
 * refills the algorithm list from that provider, and OK stores the selection in the process
 * settings and saves them. SettingsState keeps the vectors behind both lists, so a selected index
 * maps straight to a provider name or an algorithm record.
 */
#include "SettingsDialog.h"

#include <vector>

#include "CipherResources.h"
#include "ProcessSettings.h"
#include "crypt/CipherAlgorithms.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::crypt {

namespace {

namespace cb = ui::combobox;

// The lists' contents: entry i of a list is element i here.
struct SettingsState final : ui::WindowState {
    std::vector<WString> providers;
    std::vector<crypto::AlgorithmInfo> algorithms;  // of the chosen provider
    // Whether the chosen provider is the enhanced one; store passes this flag to
    // mayBeIncompatible.
    bool enhanced = false;
};

// The name plus the formatted bit count: "RC2" and 128 give "RC2 (128 bit encryption)".
WString entryText(WStringView name, std::uint32_t bits) {
    return WString(name) + support::formatText(strings::AlgorithmEntry, static_cast<int>(bits));
}

int selectedIndex(ui::WindowHandle dialog, int control) noexcept {
    return static_cast<int>(ui::sendDialogItemMessage(dialog, control, cb::msg::GetCurSel));
}

// The configured algorithm is selected by its entry text, else by its name, else the first.
int configuredAlgorithm(ui::WindowHandle dialog, const SettingsState& state) {
    const CipherSettings& settings = processSettings();
    const WString wanted = entryText(settings.algorithm, settings.bits);
    // A start of -1 searches the whole list. The entry text carries this provider's default bits,
    // so settings made with another provider can miss: RC2 at 128 bits is not found among the Base
    // provider's entries, where the text is "RC2 (40 bit encryption)".
    const auto byText = ui::sendDialogItemMessage(dialog, control::Algorithm,
                                                  cb::msg::FindStringExact,
                                                  static_cast<ui::WParam>(-1),
                                                  ui::toLParam(wanted.c_str()));
    if (byText >= 0)
        return static_cast<int>(byText);
    // Falling back to the name finds the same algorithm at its new bit count, here index 0 for
    // RC2. With no match at all, the first entry is chosen.
    for (std::size_t i = 0; i < state.algorithms.size(); ++i) {
        if (algorithmName(state.algorithms[i]) == settings.algorithm)
            return static_cast<int>(i);
    }
    return 0;
}

// Refills the algorithm list with the block ciphers of the chosen provider.
void fillAlgorithms(ui::WindowHandle dialog, SettingsState& state) {
    // Cleared first, so a provider that cannot be read leaves an empty list and enhanced false,
    // and store then refuses OK.
    ui::sendDialogItemMessage(dialog, control::Algorithm, cb::msg::ResetContent);
    state.algorithms.clear();
    state.enhanced = false;
    // Read from the provider combo, so fillProviders must select a provider before calling this.
    const int chosen = selectedIndex(dialog, control::Provider);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= state.providers.size())
        return;
    const auto provider = crypto::Provider::acquire(state.providers[chosen]);
    if (!provider)
        return;
    state.enhanced = provider->isEnhanced();
    state.algorithms = blockCiphers(*provider);
    for (const crypto::AlgorithmInfo& algorithm : state.algorithms) {
        const WString entry = entryText(algorithmName(algorithm), algorithm.defaultBits);
        ui::sendDialogItemMessage(dialog, control::Algorithm, cb::msg::AddString, 0,
                                  ui::toLParam(entry.c_str()));
    }
    ui::sendDialogItemMessage(dialog, control::Algorithm, cb::msg::SetCurSel,
                              static_cast<ui::WParam>(configuredAlgorithm(dialog, state)));
}

void fillProviders(ui::WindowHandle dialog, SettingsState& state) {
    state.providers = usableProviders();
    int configured = 0;
    for (std::size_t i = 0; i < state.providers.size(); ++i) {
        ui::sendDialogItemMessage(dialog, control::Provider, cb::msg::AddString, 0,
                                  ui::toLParam(state.providers[i].c_str()));
        // A configured provider that is not in the list leaves the first entry selected.
        if (state.providers[i] == processSettings().provider)
            configured = static_cast<int>(i);
    }
    ui::sendDialogItemMessage(dialog, control::Provider, cb::msg::SetCurSel,
                              static_cast<ui::WParam>(configured));
    fillAlgorithms(dialog, state);
}

// Stores the choice; false when there is none or the user thought better of it.
bool store(ui::WindowHandle dialog, const SettingsState& state) {
    const int provider = selectedIndex(dialog, control::Provider);
    const int algorithm = selectedIndex(dialog, control::Algorithm);
    // With no selection, or an index past the vector (as with an empty list), nothing is stored
    // and the dialog stays open.
    if (provider < 0 || algorithm < 0 || static_cast<std::size_t>(algorithm) >= state.algorithms.size())
        return false;
    const crypto::AlgorithmInfo& chosen = state.algorithms[algorithm];
    // A flagged algorithm needs a Yes to the compatibility question; No keeps the dialog open with
    // nothing stored.
    if (mayBeIncompatible(state.enhanced, chosen.id) &&
        ui::messageBox(dialog, support::loadText(strings::CompatibilityQuestion),
                       support::loadText(strings::CompatibilityTitle),
                       ui::mb::YesNo | ui::mb::IconExclamation) != ui::id::Yes)
        return false;
    CipherSettings& settings = processSettings();
    settings.provider = state.providers[provider];
    settings.algorithm = algorithmName(chosen);
    settings.algorithmId = chosen.id;
    // The bits are this algorithm's default for the chosen provider, not any earlier setting.
    settings.bits = chosen.defaultBits;
    // FIXME: a registry that refuses the write keeps the choice for this process only, unsaid.
    (void)settings.save();
    return true;
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam) noexcept {
    if (message == ui::msg::InitDialog) {
        auto state = std::make_unique<SettingsState>();
        fillProviders(dialog, *state);
        ui::setDialogState(dialog, std::move(state));
        return 1;
    }
    auto* state = ui::dialogStateOf<SettingsState>(dialog);
    if (message != ui::msg::Command || !state)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    const auto code = static_cast<std::uint16_t>(wParam >> 16);
    // Only a selection change in the provider combo refills the algorithms; the algorithm combo is
    // read only when OK is pressed.
    if (id == control::Provider && code == cb::notify::SelChange) {
        fillAlgorithms(dialog, *state);
        return 1;
    }
    if (id == ui::id::Ok) {
        if (store(dialog, *state))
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

bool showSettingsDialog(ui::WindowHandle owner) noexcept {
    // True only on OK, which the procedure sends only after store succeeded.
    return ui::dialogBox(support::textModule(), dialog::Settings, owner, &procedure) == ui::id::Ok;
}

}  // namespace zavro::crypt
