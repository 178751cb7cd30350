// The Find sheet's "Поиск" page: the filter, the folder, the hits and the buttons.

#include <algorithm>

#include "FindIds.h"
#include "FindPages.h"
#include "FindSession.h"
#include "ItemText.h"
#include "platform/fs/Attributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Window.h"

namespace zavro::explorer {

namespace {

namespace lv = ui::listview;
using namespace findui;

// The edit class's own procedure, the same for every edit field.
ui::WindowProc g_editProc = nullptr;

// Enter in the filter box presses Find, where the sheet would take it for "ok".
ui::LResult filterEditProc(ui::WindowHandle edit, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) {
    // The edit answers three cases itself and hands everything else to the edit class's own
    // procedure. When the dialog manager asks what the edit wants for a Return key-down or char
    // (lParam points at that message when non-zero), it claims all keys, so the sheet never sees
    // Enter as a press of its default button.
    const bool enter = wParam == ui::vk::Return;
    if (message == ui::msg::GetDialogCode && enter && lParam != 0) {
        const auto* key = reinterpret_cast<const ui::Message*>(lParam);
        if (key->message == ui::msg::KeyDown || key->message == ui::msg::Char)
            return ui::dlgc::WantAllKeys;
    }
    if (message == ui::msg::KeyDown && enter) {
        // The edit sits inside the filter combo box, which sits on the page, hence two parents.
        // The Find click is posted with the id in the low word and Clicked in the high word, the
        // same form searchPageProc unpacks, so the search starts after this key message has
        // returned.
        const ui::WindowHandle page = ui::getParent(ui::getParent(edit));
        ui::postMessage(page, ui::msg::Command,
                        static_cast<ui::WParam>(ctl::Find) | ui::button::notify::Clicked << 16);
        return 0;
    }
    // The Return char that follows the key-down is dropped so it never reaches the edit.
    if (message == ui::msg::Char && wParam == u'\r')
        return 0;
    return ui::callWindowProc(g_editProc, edit, message, wParam, lParam);
}

// Gives the control's rectangle in the page's client coordinates: its screen top-left is mapped
// onto the page and its width and height are kept. Example: a control at screen
// (110,300)-(210,320) on a page whose client origin is at screen (100,200) gives
// (10,100)-(110,120).
ui::Rect placeOf(ui::WindowHandle page, int id) {
    const ui::Rect screen = ui::windowRect(ui::getDialogItem(page, id));
    const ui::Point topLeft = ui::screenToClient(page, {screen.left, screen.top});
    return {topLeft.x, topLeft.y, topLeft.x + screen.right - screen.left,
            topLeft.y + screen.bottom - screen.top};
}

// The controls under the hits keep to the page's bottom and the hits take the height between,
// so that Find stays on the page however short the screen is.
void layoutSearchPage(ui::WindowHandle page) {
    // The first entry must be the topmost control and the last the lowest, since the gap above the
    // group and the group's bottom are read from those two ends.
    constexpr int kBelow[] = {ctl::Status, ctl::Find, ctl::FindText, ctl::ShowInPanel};
    const ui::Rect client = ui::clientRect(page);
    // Only the converted width and height are used: the 4 units wide serve as the margin under the
    // group and the 30 units high as the least height of the hits list.
    const ui::Rect units = ui::dialogUnitsToPixels(page, {0, 0, 4, 30});
    const ui::Rect list = placeOf(page, ctl::Results);
    const ui::Rect first = placeOf(page, kBelow[0]);
    const int gap = first.top - list.bottom;
    const int groupBottom = placeOf(page, kBelow[std::size(kBelow) - 1]).bottom;
    const int lowest = list.top + units.bottom;  // the hits keep a few rows at least
    // The group moves so its bottom sits one margin above the client bottom, but never so far up
    // that the list gets shorter than its least height. Example: client bottom 300, margin 6,
    // group bottom 320 gives -26; list top 40, least height 45, gap 4, first top 290 gives -201;
    // the larger, -26, wins. A shift of zero means the layout already fits.
    const int shift = std::max(client.bottom - units.right - groupBottom, lowest + gap - first.top);
    if (shift == 0)
        return;
    for (int id : kBelow) {
        const ui::Rect place = placeOf(page, id);
        ui::moveWindow(ui::getDialogItem(page, id),
                       {place.left, place.top + shift, place.right, place.bottom + shift});
    }
    // The list keeps its top and ends the same gap above the moved group.
    ui::moveWindow(ui::getDialogItem(page, ctl::Results),
                   {list.left, list.top, list.right, first.top + shift - gap});
}

// The shell list view sees each notification from the hits list first, and what it handles returns
// its result as the dialog's message result. Otherwise only a tap or an activation is handled, and
// it closes the sheet with the item's full path and whether it is a folder.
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
    // A tap or activation without an item is still reported as handled.
    if (!item)
        return true;
    // The path is kept, not the item: the list and its items go with the sheet.
    session.requestClose(FindOutcome{itemText(item, shell::itemText::FullPath),
                                     (item->attributes & fs::attr::Directory) != 0, {}});
    return true;
}

}  // namespace

// The dialog's user long holds the session pointer from the page's or the dialog's InitDialog, so
// this must not be called before that message.
FindSession& sessionOf(ui::WindowHandle dialog) noexcept {
    return *reinterpret_cast<FindSession*>(ui::getWindowLong(dialog, ui::wl::DialogUser));
}

bool answerSheetNotify(ui::WindowHandle page, FindSession& session, ui::LParam lParam) {
    const auto* header = reinterpret_cast<const ui::NotifyHeader*>(lParam);
    switch (header->code) {
        // Ok and Cancel are both refused while a walk runs; the close request sets the pending
        // close, and run posts Ok again once the walk has unwound. A close request without an
        // outcome keeps any outcome already set.
        case ui::psn::Apply:
            // Closing while the walk runs waits for it to unwind; the session closes the sheet
            // then.
            if (session.searching())
                session.requestClose(std::nullopt);
            ui::setWindowLong(
                page, ui::wl::MessageResult,
                session.searching() ? ui::pspret::InvalidNoChangePage : ui::pspret::NoError);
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
            // The session pointer is stored before sessionOf can read it.
            ui::setWindowLong(page, ui::wl::DialogUser, sheetPage->lParam);
            FindSession& session = sessionOf(page);
            session.sheet = ui::getParent(page);
            (void)session.attachResults(page);
            const ui::WindowHandle edit =
                ui::getDialogItem(ui::getDialogItem(page, ctl::Filter), ui::combobox::kEditId);
            // g_editProc is a single pointer shared by every subclassed edit, which holds only
            // because all of them belong to the same edit class.
            if (edit != ui::kNoWindow)
                g_editProc = ui::subclassWindow(edit, &filterEditProc);
            return 1;
        }
        case ui::msg::Size:
            layoutSearchPage(page);
            return 0;
        case ui::msg::Destroy:
            sessionOf(page).detachResults();
            return 0;
        case ui::msg::Command: {
            FindSession& session = sessionOf(page);
            // Only button clicks are acted on, including the one the filter edit posts for Enter.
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
                case ctl::ShowInPanel:
                    session.showInPanel();
                    return 1;
                default:
                    return 0;
            }
        }
        case ui::msg::Notify: {
            FindSession& session = sessionOf(page);
            auto* header = reinterpret_cast<ui::NotifyHeader*>(lParam);
            // Notifications from the hits list go to the list handler, and all others are taken as
            // the sheet's.
            if (header->from == ui::getDialogItem(page, ctl::Results))
                return onListNotify(page, session, header) ? 1 : 0;
            return answerSheetNotify(page, session, lParam) ? 1 : 0;
        }
        default:
            return 0;
    }
}

}  // namespace zavro::explorer
