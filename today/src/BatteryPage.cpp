/*
 * Runs the options page for the two battery checkboxes. editBatteries hands a copy of the settings
 * to a modal dialog; the page keeps the copy's address in the window's user data at init, ticks
 * the boxes from it, and on Ok reads them back into it. Only an Ok result copies the edits over
 * the caller's settings, so Cancel leaves them untouched.
 */
#include "OptionsPages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "support/LanguageModule.h"

namespace zavro::today {

namespace {

ui::LResult batteryPageProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                            ui::LParam lParam) noexcept {
    if (message == ui::msg::InitDialog) {
        // Kept so the later Ok command finds the same copy.
        ui::setWindowLong(dialog, ui::wl::UserData, lParam);
        const auto* settings = reinterpret_cast<const PanelSettings*>(lParam);
        ui::checkDialogButton(dialog, page::ShowMain, settings->showBattMain);
        ui::checkDialogButton(dialog, page::ShowBackup, settings->showBattBackup);
        return 1;
    }
    if (message != ui::msg::Command)
        return 0;
    if (ui::loWord(wParam) == ui::id::Ok) {
        auto* settings =
            reinterpret_cast<PanelSettings*>(ui::getWindowLong(dialog, ui::wl::UserData));
        settings->showBattMain = ui::isDialogButtonChecked(dialog, page::ShowMain) != 0;
        settings->showBattBackup = ui::isDialogButtonChecked(dialog, page::ShowBackup) != 0;
    }
    // The button's id ends the dialog and becomes dialogBox's result.
    if (ui::loWord(wParam) == ui::id::Ok || ui::loWord(wParam) == ui::id::Cancel) {
        ui::endDialog(dialog, ui::loWord(wParam));
        return 1;
    }
    return 0;
}

}  // namespace

bool editBatteries(ui::WindowHandle owner, PanelSettings& settings) {
    PanelSettings edited = settings;
    if (ui::dialogBox(support::textModule(), page::Batteries, owner, &batteryPageProc,
                      reinterpret_cast<ui::LParam>(&edited)) != ui::id::Ok)
        return false;
    settings = edited;
    return true;
}

}  // namespace zavro::today
