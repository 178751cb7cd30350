/*
 * Provides the Registry options page. A single, process-wide provider fills the shell's page
 * record with the dialog template, the title and pageProc. pageProc ticks the five check boxes
 * from loadOptions when the dialog starts. On the sheet's Apply notification it reads the boxes
 * back and saves them. kBoxes pairs each control id with the option it shows, so a new option
 * needs one row here and one in kFields.
 */
#include "RegistryOptionsPage.h"

#include "RegistryOptions.h"
#include "RegistryResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

namespace control = ids::control;

struct Box {
    int id;
    bool RegistryOptions::*option;
};

constexpr Box kBoxes[] = {
    {control::ConfirmOverwrite, &RegistryOptions::confirmOverwrite},
    {control::ConfirmDelete, &RegistryOptions::confirmDelete},
    {control::ConfirmDeleteNonEmpty, &RegistryOptions::confirmDeleteNonEmpty},
    {control::PromptModify, &RegistryOptions::promptModify},
    {control::ListShowKeys, &RegistryOptions::listShowKeys},
};

ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam,
                     ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            const RegistryOptions options = loadOptions();
            for (const Box& box : kBoxes) {
                ui::checkDialogButton(page, box.id,
                                      options.*box.option ? ui::button::kChecked
                                                          : ui::button::kUnchecked);
            }
            return 1;
        }
        // Only after message is known to be Notify is lParam read as a NotifyHeader;
        // short-circuiting guarantees that order. Every other message reports "not handled" with
        // 0.
        if (message != ui::msg::Notify ||
            reinterpret_cast<const ui::NotifyHeader*>(lParam)->code != ui::psn::Apply)
            return 0;
        RegistryOptions options;
        for (const Box& box : kBoxes)
            options.*box.option = ui::isDialogButtonChecked(page, box.id) == ui::button::kChecked;
        // The save result is not checked; the page reports NoError either way.
        saveOptions(options);
        ui::setWindowLong(page, ui::wl::MessageResult, ui::pspret::NoError);
        return 1;
    } catch (...) {
        return 0;
    }
}

class RegistryOptionsPage final : public ZShellPageProvider {
public:
    int AddPropertyPage(ui::WindowHandle, std::uint32_t flags,
                        ZShellPageRecord* record) noexcept override {
        // Records that are too small, and any nonzero page index, are refused with -1; only index
        // 0 is served.
        if (!record || record->size < sizeof(ZShellPageRecord) ||
            (flags & core::kPageIndexMask) != 0)
            return -1;
        try {
            // record->title points into m_title, so the string is kept as a member rather than as
            // a local.
            m_title = support::loadText(ids::OptionsPageTitle);
        } catch (...) {
            return -1;
        }
        record->flags = core::kPageHasTitle;
        record->module = &support::textModule();
        record->templateId = ids::dialog::OptionsPage;
        record->title = m_title.c_str();
        record->procedure = &pageProc;
        return 0;
    }
    // One provider serves the process.
    int Release() noexcept override { return 0; }

private:
    WString m_title;
};

}  // namespace

ZShellPageProvider& registryOptionsPage() noexcept {
    // Function-local static: built on the first call, it lives until the process exits, which is
    // why Release does nothing.
    static RegistryOptionsPage page;
    return page;
}

}  // namespace zavro::registryfolders
