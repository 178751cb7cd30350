/*
 * Runs a modal property sheet: a dialog with a tab strip along the bottom, one tab per page
 * record, and a page dialog made only the first time its tab is shown. propertySheet builds a
 * Sheet on its own stack and passes it through InitDialog to sheetProc, which stores its address
 * in the dialog's user long; later messages find it again through sheetOf. Tab changes, OK, Cancel
 * and the psm messages all go through showPage, pressOk and pressCancel, which consult the pages
 * with psn notifications. The dialog ends with 1 on OK, 0 on cancel and -1 when setup fails.
 */
#include "platform/ui/PropertySheet.h"

#include "../DialogState.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Window.h"

namespace zavro::ui {

namespace {

namespace tc = tabcontrol;

constexpr int kTabId = 0x3020;

// made has the same length as pages and is filled in propertySheet, so one index serves both
// vectors; current is -1 until the first page is shown and then always names a made page.
struct Sheet {
    const PropertySheetHeader* header = nullptr;
    std::vector<PropertySheetPage> pages;  // the records the pages are given
    std::vector<WindowHandle> made;        // kNoWindow until first shown
    WindowHandle window = kNoWindow;
    WindowHandle tabs = kNoWindow;
    int current = -1;
};

// This is null for messages that come before InitDialog has stored the pointer, and sheetProc
// returns 0 for those.
Sheet* sheetOf(WindowHandle window) {
    return reinterpret_cast<Sheet*>(getWindowLong(window, wl::DialogUser));
}

// A template held in memory comes first; otherwise the template is looked up by id in the page's
// module and decoded. Any missing step gives nullopt, and the page then cannot be made.
std::optional<DialogTemplate> templateOf(const PropertySheetPage& page) {
    if (page.dialogTemplate)
        return page.dialogTemplate;
    if (!page.module)
        return std::nullopt;
    const auto bytes = page.module->find(res::ResourceType::Dialog, page.templateId);
    if (!bytes)
        return std::nullopt;
    auto decoded = DialogTemplate::decode(*bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

Rect displayArea(const Sheet& sheet) {
    Rect area = clientRect(sheet.window);
    // AdjustRect with wParam 0 shrinks the client rectangle to the area the tab control leaves for
    // pages.
    sendMessage(sheet.tabs, tc::msg::AdjustRect, 0, toLParam(&area));
    return area;
}

void layout(Sheet& sheet) {
    const Rect client = clientRect(sheet.window);
    Rect area = client;
    sendMessage(sheet.tabs, tc::msg::AdjustRect, 0, toLParam(&area));
    // The tab strip fills the band from the bottom of the page area to the bottom of the client,
    // which matches its Bottom style.
    moveWindow(sheet.tabs, {client.left, area.bottom, client.right, client.bottom});
    // Only pages already made are moved here; a page made later is placed by makePage when it is
    // created.
    for (const WindowHandle page : sheet.made) {
        if (page != kNoWindow) {
            moveWindow(page, area);
            detail::fitPageToSheet(page);
        }
    }
}

// Makes a page at most once and caches its window in made. A failed creation leaves kNoWindow
// there, so a later call tries again.
WindowHandle makePage(Sheet& sheet, int index) {
    auto& made = sheet.made[static_cast<std::size_t>(index)];
    if (made != kNoWindow)
        return made;
    const PropertySheetPage& page = sheet.pages[static_cast<std::size_t>(index)];
    auto pageTemplate = templateOf(page);
    if (!pageTemplate)
        return kNoWindow;
    // A page is a child of the sheet whatever its template says.
    pageTemplate->style = (pageTemplate->style & ~(style::Popup | style::Caption | style::Border |
                                                   style::DialogFrame | style::Visible)) |
                          style::Child;
    // The page record's address is the creation parameter. sheet.pages is filled once in
    // propertySheet and not changed after that, so this pointer stays valid while the dialog runs.
    made = createDialogIndirect(*pageTemplate, sheet.window, page.proc, toLParam(&page));
    if (made != kNoWindow) {
        moveWindow(made, displayArea(sheet));
        detail::fitPageToSheet(made);
    }
    return made;
}

// Shows a page; false when it cannot be made.
bool showPage(Sheet& sheet, int index) {
    // The new page is made before the old one is hidden, so a page that cannot be made leaves the
    // current page in view. Choosing the page already shown skips the hide and sends SetActive
    // again.
    const WindowHandle page = makePage(sheet, index);
    if (page == kNoWindow)
        return false;
    if (sheet.current >= 0 && sheet.current != index)
        showWindow(sheet.made[static_cast<std::size_t>(sheet.current)], sw::Hide);
    sheet.current = index;
    // Setting the tab here keeps the strip in step when the change comes from psm::SetCurSel or
    // pressOk rather than from a tap on a tab.
    sendMessage(sheet.tabs, tc::msg::SetCurSel, static_cast<WParam>(index));
    notifyPage(sheet.window, page, psn::SetActive);
    showWindow(page, sw::Show);
    setFocus(page);
    return true;
}

WindowHandle currentPage(const Sheet& sheet) {
    // This gives kNoWindow before any page has been shown.
    return sheet.current >= 0 ? sheet.made[static_cast<std::size_t>(sheet.current)] : kNoWindow;
}

// The shown page is first asked to let go, and a nonzero answer keeps the sheet open. Then each
// made page gets Apply in index order; pages never shown were never made and get none. Invalid
// switches to the page that refused and stops. InvalidNoChangePage stays on the current page and
// activates it again. The dialog ends with 1 only when every made page accepts.
void pressOk(Sheet& sheet) {
    if (notifyPage(sheet.window, currentPage(sheet), psn::KillActive) != 0)
        return;
    for (std::size_t i = 0; i < sheet.made.size(); ++i) {
        if (sheet.made[i] == kNoWindow)
            continue;
        const LResult answer = notifyPage(sheet.window, sheet.made[i], psn::Apply, 1);
        if (answer == pspret::Invalid) {
            showPage(sheet, static_cast<int>(i));
            return;
        }
        if (answer == pspret::InvalidNoChangePage) {
            notifyPage(sheet.window, currentPage(sheet), psn::SetActive);
            return;
        }
    }
    endDialog(sheet.window, 1);
}

void pressCancel(Sheet& sheet) {
    // A nonzero QueryCancel answer from the shown page keeps the sheet open; otherwise every made
    // page is told Reset before the dialog ends with 0.
    if (notifyPage(sheet.window, currentPage(sheet), psn::QueryCancel) != 0)
        return;
    for (const WindowHandle page : sheet.made) {
        if (page != kNoWindow)
            notifyPage(sheet.window, page, psn::Reset);
    }
    endDialog(sheet.window, 0);
}

bool initSheet(WindowHandle window, Sheet& sheet) {
    sheet.window = window;
    // The Sheet pointer is stored before the rest of setup, so messages sheetProc receives during
    // setup already find the sheet.
    setWindowLong(window, wl::DialogUser, reinterpret_cast<std::intptr_t>(&sheet));
    initDialogFullScreen(window, shidif::DoneButton | shidif::SizeDialog);
    sheet.tabs =
        createWindow({tc::kClassName,
                      u"",
                      style::Child | style::Visible | tc::style::Bottom | tc::style::FocusNever,
                      0,
                      {},
                      window,
                      kTabId});
    for (std::size_t i = 0; i < sheet.pages.size(); ++i) {
        WString title = sheet.pages[i].title;
        // A page with no title takes its template's caption, and a page with neither gets an empty
        // tab; title lives through the InsertItem call that reads its data.
        if (title.empty()) {
            if (const auto t = templateOf(sheet.pages[i]))
                title = t->caption;
        }
        tc::Item item;
        item.mask = tc::tcif::Text;
        item.text = title.data();
        sendMessage(sheet.tabs, tc::msg::InsertItem, i, toLParam(&item));
    }
    layout(sheet);
    const int count = static_cast<int>(sheet.pages.size());
    // startPage is clamped into range: with 3 pages, 7 shows page 2 and -1 shows page 0. With no
    // pages, or a start page that cannot be made, this returns false and sheetProc ends the dialog
    // with -1.
    const int start = std::clamp(sheet.header->startPage, 0, std::max(0, count - 1));
    if (count == 0 || !showPage(sheet, start))
        return false;
    if (sheet.header->menuBar) {
        // The header's menuBar callback is optional, and a kNoMenu answer means the sheet gets no
        // menu bar.
        if (const MenuHandle menu = sheet.header->menuBar(window); menu != kNoMenu)
            createMenuBar({window, menu, {}});
    }
    return true;
}

LResult sheetProc(WindowHandle window, std::uint32_t message, WParam wParam,
                  LParam lParam) noexcept {
    if (message == msg::InitDialog) {
        if (!initSheet(window, *fromLParam<Sheet>(lParam)))
            endDialog(window, -1);
        return 0;
    }
    Sheet* sheet = sheetOf(window);
    if (!sheet)
        return 0;
    switch (message) {
        case msg::Size:
            layout(*sheet);
            return 1;
        case msg::SettingChange:
            // Pages are children: they hear of a turned screen from their sheet.
            for (const WindowHandle page : sheet->made) {
                if (page != kNoWindow)
                    sendMessage(page, message, wParam, lParam);
            }
            return 1;
        case msg::Notify: {
            const auto* header = fromLParam<NotifyHeader>(lParam);
            if (header->from != sheet->tabs)
                return 0;
            if (header->code == tc::tcn::SelChanging) {
                // The shown page may keep the sheet on itself (invalid input).
                setWindowLong(window, wl::MessageResult,
                              notifyPage(window, currentPage(*sheet), psn::KillActive) != 0);
                return 1;
            }
            if (header->code == tc::tcn::SelChange) {
                const int index = static_cast<int>(sendMessage(sheet->tabs, tc::msg::GetCurSel));
                // If the chosen page cannot be made, the tab strip is put back on the page that is
                // still shown.
                if (!showPage(*sheet, index))
                    sendMessage(sheet->tabs, tc::msg::SetCurSel,
                                static_cast<WParam>(sheet->current));
            }
            return 1;
        }
        case msg::Command:
            switch (loWord(wParam)) {
                case id::Ok:
                    pressOk(*sheet);
                    return 1;
                case id::Cancel:
                    pressCancel(*sheet);
                    return 1;
                default:
                    // Any other command id goes to the header's onCommand, if one is set; the
                    // sheet reports it handled either way.
                    if (sheet->header->onCommand)
                        sheet->header->onCommand(window, loWord(wParam));
                    return 1;
            }
        case psm::PressButton:
            // Buttons other than OK and Cancel are ignored.
            if (wParam == psbtn::Ok)
                pressOk(*sheet);
            else if (wParam == psbtn::Cancel)
                pressCancel(*sheet);
            return 1;
        case psm::SetCurSel: {
            const int index = static_cast<int>(wParam);
            // This succeeds only when the index is in range, the shown page agrees to leave and
            // the new page can be made; the && chain stops at the first failure, so an
            // out-of-range index never sends KillActive.
            const bool ok = index >= 0 && index < static_cast<int>(sheet->pages.size()) &&
                            notifyPage(window, currentPage(*sheet), psn::KillActive) == 0 &&
                            showPage(*sheet, index);
            setWindowLong(window, wl::MessageResult, ok ? 1 : 0);
            return 1;
        }
        case psm::QuerySiblings:
            // The query goes to made pages in index order, and the first nonzero answer becomes
            // the result and ends the walk; pages never shown are not asked.
            for (const WindowHandle page : sheet->made) {
                if (page == kNoWindow)
                    continue;
                if (const LResult answer = sendMessage(page, psm::QuerySiblings, wParam, lParam)) {
                    setWindowLong(window, wl::MessageResult, answer);
                    return 1;
                }
            }
            return 1;
        case psm::GetCurrentPageHwnd:
            // This gives kNoWindow only if no page has been shown.
            setWindowLong(window, wl::MessageResult,
                          static_cast<std::intptr_t>(currentPage(*sheet)));
            return 1;
        case psm::GetTabControl:
            setWindowLong(window, wl::MessageResult, static_cast<std::intptr_t>(sheet->tabs));
            return 1;
        case psm::Changed:
        case psm::Unchanged:
            // Every page made is applied on OK, and the sheet has no Apply button to enable.
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::intptr_t propertySheet(const PropertySheetHeader& header) noexcept {
    Sheet sheet;
    sheet.header = &header;
    // The page records are copied into the Sheet. header is kept only as a pointer, for startPage,
    // menuBar and onCommand, so it must outlive this call, which lasts as long as the dialog.
    sheet.pages = header.pages;
    sheet.made.assign(header.pages.size(), kNoWindow);
    DialogTemplate frame;
    frame.style = style::Popup | style::Caption;
    frame.caption = header.caption;
    // The Sheet lives on this stack frame and reaches sheetProc through the InitDialog lParam; 160
    // by 160 is only the frame's starting size, and later sizes go through msg::Size to layout.
    frame.rect = {0, 0, 160, 160};
    return dialogBoxIndirect(frame, header.owner, sheetProc, toLParam(&sheet));
}

}  // namespace zavro::ui
