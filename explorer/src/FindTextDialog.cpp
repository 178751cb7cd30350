// "Найти Файлы содержащие Текст": the text to look for, with its history and options.

#include "CheckBoxes.h"
#include "FindHistory.h"
#include "FindIds.h"
#include "FindPages.h"
#include "FindSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::explorer {

namespace {

using namespace findui;

// The combo takes at most kMaxSearchText characters and is filled from the process-wide text
// history, then shows the record's text and both options.
void show(ui::WindowHandle dialog, FindSession& session) {
    const ui::WindowHandle combo = ui::getDialogItem(dialog, ctl::Text);
    ui::sendMessage(combo, ui::combobox::msg::LimitText, kMaxSearchText);
    for (const WString& entry : TextHistory::process().entries())
        ui::sendMessage(combo, ui::combobox::msg::AddString, 0,
                        reinterpret_cast<ui::LParam>(entry.c_str()));
    ui::setWindowText(combo, session.record().searchText);
    setCheck(dialog, ctl::WholeWords, session.record().wholeWords != 0);
    setCheck(dialog, ctl::CaseSensitive, session.record().caseSensitive != 0);
}

void take(ui::WindowHandle dialog, FindSession& session) {
    FindRecord& record = session.record();
    // The text is cut to kMaxSearchText and remembered in the history, and the text test is
    // switched on. This changes only the session; the record is written when run saves it.
    record.searchText = ui::getDialogItemText(dialog, ctl::Text).substr(0, kMaxSearchText);
    record.wholeWords = checked(dialog, ctl::WholeWords) ? 1 : 0;
    record.caseSensitive = checked(dialog, ctl::CaseSensitive) ? 1 : 0;
    TextHistory::process().remember(record.searchText);
    session.switches().text = true;
}

ui::LResult textDialogProc(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam) {
    switch (message) {
        case ui::msg::InitDialog:
            // lParam is the session pointer askForText passed, stored here for sessionOf.
            ui::setWindowLong(dialog, ui::wl::DialogUser, lParam);
            show(dialog, sessionOf(dialog));
            return 1;
        case ui::msg::Command:
            switch (ui::loWord(wParam)) {
                // Only Ok takes the values; Cancel leaves the record and switches as they were.
                case ui::id::Ok:
                    take(dialog, sessionOf(dialog));
                    ui::endDialog(dialog, ui::id::Ok);
                    return 1;
                case ui::id::Cancel:
                    ui::endDialog(dialog, ui::id::Cancel);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace

// True only when the dialog closes with Ok, and the search page then starts a search.
bool askForText(ui::WindowHandle owner, FindSession& session) {
    return ui::dialogBox(support::textModule(), dialog::Text, owner, &textDialogProc,
                         reinterpret_cast<ui::LParam>(&session)) == ui::id::Ok;
}

}  // namespace zavro::explorer
