/*
 * Provides the two archive option pages. Each page is a kPages entry with three functions: fill
 * puts the choices into its combo boxes, show sets its controls from a ZipOptions, and read copies
 * them back. AddPropertyPage passes the entry's address as the page's lParam. pageProc stores it
 * in the dialog's user slot at InitDialog and finds it there for later messages. On Apply a page
 * lays its own fields over the stored settings, writes all six and replaces the process copy.
 */
#include "ZipOptionsPages.h"

#include "ZipDialogs.h"
#include "ZipOptions.h"
#include "ZipResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::zip {

namespace {

void check(ui::WindowHandle page, int id, bool on) {
    ui::checkDialogButton(page, id, on ? ui::button::kChecked : ui::button::kUnchecked);
}

bool checked(ui::WindowHandle page, int id) {
    return ui::isDialogButtonChecked(page, id) == ui::button::kChecked;
}

void select(ui::WindowHandle page, int combo, int index) {
    ui::sendDialogItemMessage(page, combo, ui::combobox::msg::SetCurSel,
                              static_cast<ui::WParam>(index));
}

void fillCompression(ui::WindowHandle page) {
    fillChoices(page, ids::control::UpdateMethod, ids::MethodAdd, ids::MethodUpdateAndAdd, -1);
    fillChoices(page, ids::control::CompressLevel, ids::LevelBest, ids::LevelNone, -1);
}

void showCompression(ui::WindowHandle page, const ZipOptions& options) {
    // The update mode is used directly as the combo index, so the choices must be listed in mode
    // order, 0 to 3.
    select(page, ids::control::UpdateMethod, static_cast<int>(options.updateMode));
    // The level is not an index: levelIndex and levelAt convert in the two directions and are used
    // as a pair.
    select(page, ids::control::CompressLevel, levelIndex(options.compressLevel));
    check(page, ids::control::VerifyAfterCompress, options.verifyAfterCompress != 0);
}

void readCompression(ui::WindowHandle page, ZipOptions& options) {
    const int method = chosenIndex(page, ids::control::UpdateMethod);
    // With no selection chosenIndex is negative, and mode 0 is stored.
    options.updateMode = method < 0 ? 0 : static_cast<std::uint32_t>(method);
    options.compressLevel = levelAt(chosenIndex(page, ids::control::CompressLevel));
    options.verifyAfterCompress = checked(page, ids::control::VerifyAfterCompress) ? 1 : 0;
}

void fillExtraction(ui::WindowHandle page) {
    fillChoices(page, ids::control::OverwriteMode, ids::OverwriteAsk, ids::OverwriteNever, -1);
}

void showExtraction(ui::WindowHandle page, const ZipOptions& options) {
    check(page, ids::control::UseFolderNames, options.useFolderNames != 0);
    // As with the update mode, the overwrite mode doubles as the combo index.
    select(page, ids::control::OverwriteMode, static_cast<int>(options.overwriteMode));
    // Checked means ANSI names, stored as code page 0; unchecked stores 1, OEM.
    check(page, ids::control::AnsiCodePage, options.codePage == 0);
}

void readExtraction(ui::WindowHandle page, ZipOptions& options) {
    options.useFolderNames = checked(page, ids::control::UseFolderNames) ? 1 : 0;
    const int method = chosenIndex(page, ids::control::OverwriteMode);
    options.overwriteMode = method < 0 ? 0 : static_cast<std::uint32_t>(method);
    // Code page 0 only when the ANSI box is checked; any other state stores 1.
    options.codePage = checked(page, ids::control::AnsiCodePage) ? 0 : 1;
}

struct Page {
    std::uint32_t templateId;
    std::uint32_t title;
    void (*fill)(ui::WindowHandle);
    void (*show)(ui::WindowHandle, const ZipOptions&);
    void (*read)(ui::WindowHandle, ZipOptions&);
};

// The position in this array is the page index that AddPropertyPage takes from its flags.
constexpr Page kPages[] = {
    {ids::dialog::CompressionPage, ids::CompressionPageTitle, &fillCompression, &showCompression,
     &readCompression},
    {ids::dialog::ExtractionPage, ids::ExtractionPageTitle, &fillExtraction, &showExtraction,
     &readExtraction},
};

// The page's entry of kPages travels in lParam.
ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) noexcept {
    // Only InitDialog, Command and Notify are handled; every other message returns 0.
    switch (message) {
        case ui::msg::InitDialog: {
            const auto* sheetPage = reinterpret_cast<const ui::PropertySheetPage*>(lParam);
            const auto* own = reinterpret_cast<const Page*>(sheetPage->lParam);
            // Command and Notify carry other data in lParam, so the entry is kept in the user slot
            // for them.
            ui::setWindowLong(page, ui::wl::DialogUser, reinterpret_cast<std::intptr_t>(own));
            own->fill(page);
            // A page opens showing the process's current settings.
            own->show(page, processOptions());
            return 1;
        }
        case ui::msg::Command: {
            const auto* own = reinterpret_cast<const Page*>(
                ui::getWindowLong(page, ui::wl::DialogUser));
            // The low word of wParam is the control id; only the page's defaults button is acted
            // on.
            if (!own || static_cast<int>(wParam & 0xFFFF) != ids::control::PageDefaults)
                return 0;
            // The page's own controls only; the other page keeps what it shows.
            own->show(page, ZipOptions{});
            return 1;
        }
        case ui::msg::Notify: {
            const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
            const auto* own = reinterpret_cast<const Page*>(ui::getWindowLong(page, ui::wl::DialogUser));
            if (header->code != ui::psn::Apply || !own)
                return 0;
            // Every value is written, the other page's as this process knows them.
            ZipOptions options = ZipOptions::load();
            // Only this page's fields are overwritten with its controls; the rest keep the values
            // just loaded.
            own->read(page, options);
            options.save();
            // Replacing the process copy lets later operations in this process use the accepted
            // values.
            processOptions() = options;
            // Tells the sheet the apply succeeded; returning 1 marks the message as handled.
            ui::setWindowLong(page, ui::wl::MessageResult, ui::pspret::NoError);
            return 1;
        }
        default:
            return 0;
    }
}

class ZipOptionsPages final : public ZShellPageProvider {
public:
    int AddPropertyPage(ui::WindowHandle, std::uint32_t flags,
                        ZShellPageRecord* record) noexcept override {
        // The low bits of flags choose the page. A null or too small record, or an index past
        // kPages, fails with -1.
        const std::uint32_t index = flags & core::kPageIndexMask;
        if (!record || record->size < sizeof(ZShellPageRecord) || index >= std::size(kPages))
            return -1;
        const Page& page = kPages[index];
        // The title is kept in a member because record->title points into it. A later call for the
        // same index replaces that text.
        m_titles[index] = support::loadText(page.title);
        record->flags = core::kPageHasTitle;
        record->module = &support::textModule();
        record->templateId = page.templateId;
        record->title = m_titles[index].c_str();
        record->procedure = &pageProc;
        // The constant kPages entry lives for the whole process, so its address stays valid as
        // lParam.
        record->lParam = reinterpret_cast<ui::LParam>(&page);
        return 0;
    }
    // One provider serves the process.
    int Release() noexcept override { return 0; }

private:
    // One title per page, indexed like kPages.
    WString m_titles[std::size(kPages)];
};

}  // namespace

ZShellPageProvider& zipOptionsPages() noexcept {
    // Built on the first call and kept until exit, so the title pointers handed out stay valid.
    static ZipOptionsPages pages;
    return pages;
}

}  // namespace zavro::zip
