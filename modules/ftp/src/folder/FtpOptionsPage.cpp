/*
 * Shows the three FTP transfer options as drop-down lists and gives the explorer a property page
 * for them. Each table pairs a resource text with an option value, and its row order is both the
 * list's entry order and the index that fill and chosen map through. pageProc fills the lists from
 * the stored options when the page is created. When the page is applied, it reads the lists back
 * and saves them. showOptionLists and chosenOptions work on any dialog that holds controls with
 * the same three ids.
 */
#include "FtpOptionsPage.h"

#include <algorithm>
#include <array>

#include "FtpResources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::ftpsites {

namespace {

namespace c = ids::control;
namespace cb = ui::combobox::msg;
using ftp::DownloadAction;
using ftp::IncompleteAction;
using ftp::TypeChoice;

// The lists' entries in order, with the option each stands for.
constexpr std::array<std::pair<std::uint32_t, DownloadAction>, 4> kActions{{
    {ids::AskAction, DownloadAction::Ask},
    {ids::OverwriteAction, DownloadAction::Overwrite},
    {ids::ResumeAction, DownloadAction::Resume},
    {ids::SkipAction, DownloadAction::Skip},
}};
constexpr std::array<std::pair<std::uint32_t, IncompleteAction>, 3> kIncomplete{{
    {ids::KeepIncomplete, IncompleteAction::Keep},
    {ids::DeleteIncomplete, IncompleteAction::Delete},
    {ids::ResumeIncomplete, IncompleteAction::ReconnectAndResume},
}};
constexpr std::array<std::pair<std::uint32_t, TypeChoice>, 3> kTypes{{
    {ids::AutomaticType, TypeChoice::Automatic},
    {ids::BinaryType, TypeChoice::Image},
    {ids::AsciiType, TypeChoice::Ascii},
}};

// Empties the list, adds each table text in order and selects the row whose value equals shown; a
// value found in no row leaves row 0 selected.
template <class Value, std::size_t N>
void fill(ui::WindowHandle dialog, int list,
          const std::array<std::pair<std::uint32_t, Value>, N>& entries, Value shown) {
    ui::sendDialogItemMessage(dialog, list, cb::ResetContent);
    int selected = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const WString text = support::loadText(entries[i].first);
        ui::sendDialogItemMessage(dialog, list, cb::AddString, 0,
                                  reinterpret_cast<ui::LParam>(text.c_str()));
        if (entries[i].second == shown)
            selected = static_cast<int>(i);
    }
    ui::sendDialogItemMessage(dialog, list, cb::SetCurSel, static_cast<ui::WParam>(selected));
}

// The selected row's value; no selection (a negative index) or an index beyond the table gives
// fallback.
template <class Value, std::size_t N>
Value chosen(ui::WindowHandle dialog, int list,
             const std::array<std::pair<std::uint32_t, Value>, N>& entries, Value fallback) {
    const auto index = ui::sendDialogItemMessage(dialog, list, cb::GetCurSel);
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? entries[static_cast<std::size_t>(index)].second
               : fallback;
}

// Handles only creation and the apply notification, returning 1 for those; every other message,
// and any exception, returns 0 so the dialog treats it as unhandled.
ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam,
                     ui::LParam lParam) noexcept {
    try {
        switch (message) {
            case ui::msg::InitDialog:
                showOptionLists(page, ftp::FtpOptions::load());
                return 1;
            case ui::msg::Notify: {
                // A Notify message carries its notification header in lParam.
                const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
                if (header->code != ui::psn::Apply)
                    return 0;
                (void)chosenOptions(page).save();
                // Tells the property sheet the apply succeeded before reporting the message
                // handled.
                ui::setWindowLong(page, ui::wl::MessageResult, ui::pspret::NoError);
                return 1;
            }
            default:
                return 0;
        }
    } catch (...) {
        return 0;
    }
}

class FtpOptionsPage final : public ZShellPageProvider {
public:
    // Rejects a missing or too small record, or any bit of the page-index mask in flags, with -1;
    // otherwise fills in the template, text module, title and procedure and returns 0.
    int AddPropertyPage(ui::WindowHandle, std::uint32_t flags,
                        ZShellPageRecord* record) noexcept override {
        if (!record || record->size < sizeof(ZShellPageRecord) ||
            (flags & core::kPageIndexMask) != 0) {
            return -1;
        }
        record->flags = core::kPageHasTitle;
        record->module = &support::textModule();
        record->templateId = ids::dialog::OptionsPage;
        // kTitle views a string literal, so the pointer stays valid and zero-terminated for as
        // long as the process runs.
        record->title = kTitle.data();
        record->procedure = &pageProc;
        record->lParam = 0;
        return 0;
    }
    // One provider serves the process.
    int Release() noexcept override { return 0; }

private:
    static constexpr std::u16string_view kTitle = u"FTP";
};

}  // namespace

void showOptionLists(ui::WindowHandle dialog, const ftp::FtpOptions& options) {
    fill(dialog, c::DownloadActionList, kActions, options.downloadAction);
    fill(dialog, c::IncompleteList, kIncomplete, options.incompleteAction);
    fill(dialog, c::TypeList, kTypes, options.type);
}

ftp::FtpOptions chosenOptions(ui::WindowHandle dialog) {
    // Each option starts at the value a new FtpOptions holds, which is also what stays when a list
    // has no valid selection.
    ftp::FtpOptions options;
    options.downloadAction =
        chosen(dialog, c::DownloadActionList, kActions, options.downloadAction);
    options.incompleteAction =
        chosen(dialog, c::IncompleteList, kIncomplete, options.incompleteAction);
    options.type = chosen(dialog, c::TypeList, kTypes, options.type);
    return options;
}

ZShellPageProvider& ftpOptionsPage() noexcept {
    // A function-local static made on first use; every call returns the same provider, and Release
    // leaves it alive.
    static FtpOptionsPage page;
    return page;
}

}  // namespace zavro::ftpsites
