// The Find sheet's "Поиск" page: the filter, the folder, the hits and the buttons.

#include "FindIds.h"
#include "FindPages.h"
#include "FindSession.h"
#include "ItemText.h"
#include "core/FolderBar.h"
#include "platform/fs/Attributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"

namespace zavro::explorer {

namespace {

namespace lv = ui::listview;
using namespace findui;

bool onListNotify(ui::WindowHandle page, FindSession& session, ui::NotifyHeader* header) {
    ui::LResult result = 0;
    if (session.list() && session.list()->OnNotify(ctl::Results, header, &result)) {
        ui::setWindowLong(page, ui::wl::MessageResult, result);
        return true;
    }
    if (header->code != core::shelllist::notify::ItemTapped &&
        header->code != core::shelllist::notify::ItemActivated)
        return false;
    const auto* item =
        reinterpret_cast<const Pidl*>(reinterpret_cast<const lv::ListNotify*>(header)->lParam);
    if (!item)
        return true;
    // The path is kept, not the item: the list and its items go with the sheet.
    session.requestClose(FindOutcome{itemText(item, shell::itemText::FullPath),
                                     (item->attributes & fs::attr::Directory) != 0});
    return true;
}

}  // namespace

FindSession& sessionOf(ui::WindowHandle dialog) noexcept {
    return *reinterpret_cast<FindSession*>(ui::getWindowLong(dialog, ui::wl::DialogUser));
}

bool answerSheetNotify(ui::WindowHandle page, FindSession& session, ui::LParam lParam) {
    const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
    switch (header->code) {
        case ui::psn::Apply:
            // Closing while the walk runs waits for it to unwind; the session closes the sheet
            // then.
            if (session.searching())
                session.requestClose(std::nullopt);
            ui::setWindowLong(page, ui::wl::MessageResult,
                              session.searching() ? ui::pspret::InvalidNoChangePage
                                                  : ui::pspret::NoError);
            return true;
        case ui::psn::QueryCancel:
            if (session.searching())
                session.requestClose(std::nullopt);
            ui::setWindowLong(page, ui::wl::MessageResult, session.searching() ? 1 : 0);
            return true;
        default:
            return false;
    }
}

ui::LResult searchPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog: {
            const auto* sheetPage = reinterpret_cast<const ui::PropertySheetPage*>(lParam);
            ui::setWindowLong(page, ui::wl::DialogUser, sheetPage->lParam);
            FindSession& session = sessionOf(page);
            session.sheet = ui::getParent(page);
            (void)session.attachResults(page);
            return 1;
        }
        case ui::msg::Destroy:
            sessionOf(page).detachResults();
            return 0;
        case ui::msg::Command: {
            FindSession& session = sessionOf(page);
            if (ui::hiWord(wParam) != ui::button::notify::Clicked)
                return 0;
            switch (ui::loWord(wParam)) {
                case ctl::Find:
                    session.findPressed();
                    return 1;
                case ctl::FindText:
                    if (askForText(page, session))
                        session.findPressed();
                    return 1;
                default:
                    return 0;
            }
        }
        case ui::msg::Notify: {
            FindSession& session = sessionOf(page);
            auto* header = reinterpret_cast<ui::NotifyHeader*>(lParam);
            if (header->from == ui::getDialogItem(page, ctl::Results))
                return onListNotify(page, session, header) ? 1 : 0;
            return answerSheetNotify(page, session, lParam) ? 1 : 0;
        }
        default:
            return 0;
    }
}

}  // namespace zavro::explorer
