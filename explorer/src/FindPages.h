#pragma once

#include "platform/ui/Types.h"

// The Find sheet's two pages and its text dialog; each page's lParam is the FindSession.
namespace zavro::explorer {

class FindSession;

// The session a page or the text dialog was made for.
[[nodiscard]] FindSession& sessionOf(ui::WindowHandle dialog) noexcept;

ui::LResult searchPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                           ui::LParam lParam);
ui::LResult advancedPageProc(ui::WindowHandle page, std::uint32_t message, ui::WParam wParam,
                             ui::LParam lParam);

// The advanced page's fields into the session's record and switches.
void takeAdvancedPage(ui::WindowHandle page, FindSession& session);

// "Найти Файлы содержащие Текст": true when the user asked for a search (the record holds the
// text and its options, text search is switched on).
bool askForText(ui::WindowHandle owner, FindSession& session);

// What both pages answer to the sheet: closing waits while a search unwinds.
bool answerSheetNotify(ui::WindowHandle page, FindSession& session, ui::LParam lParam);

}  // namespace zavro::explorer
