// The control gallery: every control, the menu bar and its pop-up menus on one screen, to see
// the system's look and to drive it in tests.
#include <algorithm>
#include <cstdio>

#include "CommonControlsPage.h"
#include "ListViewPage.h"
#include "platform/text/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Trackbar.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowClass.h"
#include "support/LanguageModule.h"
#include "support/WindowClasses.h"

namespace {

using namespace zavro;
using namespace zavro::ui;

// Resource ids of the gallery dialog and menu, both loaded from the program's own module.
constexpr std::uint32_t kGalleryDialog = 100;
constexpr std::uint32_t kGalleryMenu = 200;
// Menu command ids. kViewSmall to kViewDetails form one radio group, so ids between them belong to
// it too.
constexpr int kViewSmall = 311;
constexpr int kViewDetails = 313;
constexpr int kShowHidden = 321;
constexpr int kMessageBox = 331;
// Commands of the two menu-bar buttons; galleryProc ignores them.
constexpr int kToolCheck = 401;
constexpr int kToolDrop = 402;

// Set by main and read by galleryProc; they stay kNoWindow and kNoMenu while the main window is
// being created.
WindowHandle g_page = kNoWindow;
MenuHandle g_menu = kNoMenu;

// Runs on InitDialog: puts the same seven names into the list box 1007 and the combo boxes 1008
// and 1009, then gives other dialog items their starting text, check state, position or target.
void fill(WindowHandle page) {
    for (const char16_t* item : {u"Документы", u"Music", u"Pictures", u"Program Files", u"Temp",
                                 u"Windows", u"Мои файлы"}) {
        sendDialogItemMessage(page, 1007, listbox::msg::AddString, 0, toLParam(item));
        sendDialogItemMessage(page, 1008, combobox::msg::AddString, 0, toLParam(item));
        sendDialogItemMessage(page, 1009, combobox::msg::AddString, 0, toLParam(item));
    }
    sendDialogItemMessage(page, 1007, listbox::msg::SetCurSel, 1);
    sendDialogItemMessage(page, 1008, combobox::msg::SetCurSel, 0);
    setDialogItemText(page, 1001, u"Привет, world");
    setDialogItemText(page, 1002, u"secret");
    setDialogItemText(page, 1010,
                      u"Multi-line text wraps at the edge of the field.\r\nSecond "
                      u"paragraph.");
    checkDialogButton(page, 1004, 1);
    checkDialogButton(page, 1016, 2);
    checkRadioButton(page, 1005, 1006, 1005);
    scrollbar::ScrollInfo info;
    info.mask = scrollbar::sif::All;
    info.max = 100;
    info.page = 25;
    info.pos = 30;
    sendDialogItemMessage(page, 1011, scrollbar::msg::SetScrollInfo, 1, toLParam(&info));
    sendDialogItemMessage(page, 1012, trackbar::msg::SetPos, 1, 60);
    // The progress bar starts at 65 while the trackbar is at 60; the two match only after the
    // first horizontal scroll.
    sendDialogItemMessage(page, 1013, support::progress::SetPos, 65);
    sendDialogItemMessage(page, 1014, support::weblink::SetTarget, 0,
                          toLParam(u"http://127.0.0.1/"));
}

// Dialog procedure of the default page: returns 1 for the two messages it handles and 0 for all
// others.
LResult pageProc(WindowHandle page, std::uint32_t message, WParam wParam, LParam) noexcept {
    if (message == msg::InitDialog) {
        fill(page);
        return 1;
    }
    // Every HScroll, whichever control sends it, copies the trackbar position into the progress
    // bar.
    if (message == msg::HScroll) {
        sendDialogItemMessage(
            page, 1013, support::progress::SetPos,
            static_cast<WParam>(sendDialogItemMessage(page, 1012, trackbar::msg::GetPos)));
        return 1;
    }
    static_cast<void>(wParam);
    return 0;
}

// Main window procedure: keeps the page filling the client area and handles menu commands. Ok and
// Destroy both end the message loop.
LResult galleryProc(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) noexcept {
    switch (message) {
        case msg::Size:
            // Size can arrive while g_page is still kNoWindow, as during main's own creation, so
            // that case is skipped.
            if (isWindow(g_page))
                moveWindow(g_page, clientRect(w));
            return 0;
        case msg::Command:
            switch (loWord(wParam)) {
                case id::Ok:
                    postQuitMessage(0);
                    return 0;
                case kMessageBox:
                    messageBox(w, u"Заменить файл «report.txt»?\nReplace the file?", u"Copy",
                               0x23 /* yes, no, cancel with a question */);
                    return 0;
                case kShowHidden:
                    // Toggles the check by testing the 0x8 bit of the item's state and passing the
                    // opposite value.
                    checkMenuItem(g_menu, kShowHidden,
                                  (menuState(g_menu, kShowHidden, 0) & 0x8) ? 0 : 0x8);
                    return 0;
                default:
                    // Any command in the view range becomes the checked radio item; all other
                    // commands, including both menu-bar buttons, are ignored.
                    if (loWord(wParam) >= kViewSmall && loWord(wParam) <= kViewDetails)
                        checkMenuRadioItem(g_menu, kViewSmall, kViewDetails, loWord(wParam), 0);
                    return 0;
            }
        case msg::Destroy:
            postQuitMessage(0);
            return 0;
        default:
            return defWindowProc(w, message, wParam, lParam);
    }
}

}  // namespace

support::LanguageNames zavro::support::deliverableLanguage() {
    return {u"Explorer", LanguageFile::never()};
}

// A null result from initProgram means the arguments were not accepted, so the usage line is
// printed and the program exits with 2.
int main(int argc, char** argv) {
    const auto args = initProgram(argc, argv);
    if (!args) {
        std::fprintf(stderr,
                     "usage: zavro-gallery [--device DIR] [--headless] [--screen WxH] "
                     "[--screenshot FILE.png] [listview | --common-controls]\n");
        return 2;
    }
    // The progress and web-link classes must be registered before the dialog is created, because
    // its items 1013 and 1014 receive their messages.
    support::registerSupportWindowClasses(support::kRegisterProgress | support::kRegisterWebLink);
    registerClass({u"ZavroGallery", galleryProc, 0, 0, Brush::system(color::Window)});
    const WindowHandle main = createWindow(
        {u"ZavroGallery", u"Control gallery", style::Caption | style::Visible, 0, workArea()});
    // The page named on the command line, else the dialog of every control.
    const bool common = std::find(args->begin(), args->end(), "--common-controls") != args->end();
    if (common)
        g_page = gallery::createCommonControlsPage(main);
    else if (!args->empty() && args->front() == "listview")
        g_page = gallery::createListViewPage(main);
    else
        g_page = createDialog(support::ownModule(), kGalleryDialog, main, pageProc);
    // The page is sized here as well, because it did not yet exist when main was created and
    // sized.
    moveWindow(g_page, clientRect(main));
    g_menu = loadMenu(support::ownModule(), kGalleryMenu);
    // Details starts as the checked view item.
    checkMenuRadioItem(g_menu, kViewSmall, kViewDetails, kViewDetails, 0);
    MenuBarButton check;
    check.command = kToolCheck;
    check.style = tbstyle::Check;
    check.text = u"B";
    check.checked = true;
    MenuBarButton drop;
    drop.command = kToolDrop;
    drop.style = tbstyle::DropDown;
    drop.text = u"Вид";
    // The bar gets the loaded menu and two buttons: a check button that starts checked, and a
    // drop-down.
    createMenuBar({main, g_menu, {check, drop}});
    // Runs until postQuitMessage is called from Ok or Destroy, and the loop's result becomes the
    // exit code.
    return runMessageLoop();
}
