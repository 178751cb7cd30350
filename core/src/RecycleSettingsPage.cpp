/*
 * Provides the recycle bin's property page: a checkbox that destroys files at once, a slider that
 * sets the limit in percent, and a button that empties every bin. pageProc loads recycle::Settings
 * when the dialog starts and keeps the percent label in step with the slider. It writes the
 * settings back only when the sheet applies. RecyclePageProvider fills the page record that points
 * the sheet at pageProc, and one static instance serves every caller.
 */
#include <memory>

#include "core/CoreStrings.h"
#include "core/PropertyPages.h"
#include "core/RecycleBin.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::core {

namespace {

using namespace recyclePage;

// The slider moves in whole steps, each worth 5 percent, so its range of 0 to 20 covers 0 to 100
// percent.
constexpr int kPercentPerStep = 5;

// The slider and the texts that go with it are off while files are destroyed at once.
void enableLimit(ui::WindowHandle page, bool enable) {
    for (int control : {Limit, Percent, LimitLabel})
        ui::enableWindow(ui::getDialogItem(page, control), enable);
}

void showPercent(ui::WindowHandle page) {
    const auto step = ui::sendDialogItemMessage(page, Limit, ui::trackbar::msg::GetPos);
    ui::setDialogItemText(page, Percent,
                          text::format(support::loadText(strings::Percent),
                                       static_cast<int>(step) * kPercentPerStep));
}

void setLimit(ui::WindowHandle page, std::uint32_t percent) {
    // The percent is divided down to a whole step, so a stored 37 becomes step 7 and shows as 35
    // percent.
    ui::sendDialogItemMessage(page, Limit, ui::trackbar::msg::SetPos, 1, percent / kPercentPerStep);
    showPercent(page);
}

bool askToEmpty(ui::WindowHandle page) {
    return ui::messageBox(page, support::loadText(strings::EmptyBinQuestion),
                          support::loadText(strings::RecycleBin),
                          ui::mb::YesNo | ui::mb::IconQuestion) == ui::id::Yes;
}

void save(ui::WindowHandle page) {
    recycle::Settings settings;
    const auto step = ui::sendDialogItemMessage(page, Limit, ui::trackbar::msg::GetPos);
    settings.percent = static_cast<std::uint32_t>(step) * kPercentPerStep;
    // A limit of nothing is the same as destroying at once.
    settings.disabled = ui::isDialogButtonChecked(page, DestroyAtOnce) == ui::button::kChecked ||
                        settings.percent == 0;
    (void)settings.save();
}

ui::LResult pageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                     ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog: {
            // In a sheet the tab says what the page is.
            ui::destroyWindow(ui::getDialogItem(page, Heading));
            const recycle::Settings settings = recycle::Settings::load();
            // The range packs the minimum 0 into the low word and the maximum 20 into the high
            // word.
            ui::sendDialogItemMessage(page, Limit, ui::trackbar::msg::SetRange, 0, (20 << 16) | 0);
            ui::checkDialogButton(
                page, DestroyAtOnce,
                settings.disabled ? ui::button::kChecked : ui::button::kUnchecked);
            setLimit(page, settings.percent);
            enableLimit(page, !settings.disabled);
            return 1;
        }
        case ui::msg::HScroll:
            showPercent(page);
            return 1;
        case ui::msg::Command:
            switch (wParam & 0xFFFF) {
                case DestroyAtOnce: {
                    const bool destroy =
                        ui::isDialogButtonChecked(page, DestroyAtOnce) == ui::button::kChecked;
                    enableLimit(page, !destroy);
                    // Checking the box asks at once whether to empty every bin. Declining leaves
                    // the bins as they are while the box stays checked, and unchecking only turns
                    // the slider back on.
                    if (destroy && askToEmpty(page))
                        recycle::emptyAll();
                    return 1;
                }
                case EmptyNow:
                    if (askToEmpty(page))
                        recycle::emptyAll();
                    return 1;
            }
            return 0;
        // Restoring defaults moves only the slider, to 10 percent (step 2). The checkbox keeps its
        // state.
        case kDefaultsMessage:
            setLimit(page, 10);
            return 1;
        case ui::msg::Notify: {
            const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
            // Settings reach storage only here on Apply. Nothing else on the page calls save.
            if (header->code == ui::psn::Apply) {
                save(page);
                ui::setWindowLong(page, ui::wl::MessageResult, ui::pspret::NoError);
                return 1;
            }
            return 0;
        }
    }
    return 0;
}

class RecyclePageProvider final : public ZShellPageProvider {
public:
    int AddPropertyPage(ui::WindowHandle, std::uint32_t flags,
                        ZShellPageRecord* page) noexcept override {
        // Only the first page index is served. A null or too-small record, or any page-index bits
        // in flags, is refused with -1.
        if (!page || page->size < sizeof(ZShellPageRecord) || (flags & kPageIndexMask) != 0)
            return -1;
        // The title lives in the provider because page->title points at its characters, so the
        // string must outlast the record's use.
        m_title = support::loadText(strings::RecycleBin);
        page->flags = kPageHasTitle;
        page->module = &support::textModule();
        page->templateId = kTemplate;
        page->title = m_title.c_str();
        page->procedure = &pageProc;
        page->lParam = 0;
        return 0;
    }
    // One provider serves the process.
    int Release() noexcept override { return 0; }

private:
    WString m_title;
};

}  // namespace

// Hands out the function-local static provider, which is built on first use and never deleted,
// which matches Release doing nothing.
ZShellPageProvider& recycleBinPages() noexcept {
    static RecyclePageProvider provider;
    return provider;
}

}  // namespace zavro::core
