#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/WString.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/Types.h"

// The property sheet: pages made from dialog templates, one shown at a time, with their tabs
// along the bottom as the handheld shows them and "ok" in the title strip. It speaks the page
// protocol of PropertyPage.h: a page is made when it is first shown and is told psn::SetActive
// and psn::KillActive (which may keep it) on switching; OK asks the shown page to let go and
// then every page made so far to apply (psn::Apply; pspret::Invalid keeps the sheet open on
// that page); cancelling asks the shown page (psn::QueryCancel) and then tells every page made
// so far (psn::Reset).
namespace zavro::ui {

struct PropertySheetPage {
    // The page's dialog: a template of the module, or one in memory. The sheet makes it a child.
    const res::ResourceModule* module = nullptr;
    std::uint32_t templateId = 0;
    std::optional<DialogTemplate> dialogTemplate;
    DialogProc proc = nullptr;
    // msg::InitDialog brings the page a pointer to its PropertySheetPage, lParam included.
    LParam lParam = 0;
    WString title;  // the tab's text; empty: the template's caption
};

struct PropertySheetHeader {
    WindowHandle owner = kNoWindow;
    WString caption;
    std::vector<PropertySheetPage> pages;
    int startPage = 0;
    // A menu for the sheet's menu bar (the bar owns it), asked once the sheet and its first page
    // exist; none when the callback is empty or answers kNoMenu.
    std::function<MenuHandle(WindowHandle sheet)> menuBar;
    // The commands of that menu; psm::PressButton closes the sheet from here.
    std::function<void(WindowHandle sheet, int command)> onCommand;
};

// Runs the sheet modally (the owner is disabled meanwhile). 1 when it was closed with OK and every
// page applied, 0 when cancelled, -1 when it could not be made.
std::intptr_t propertySheet(const PropertySheetHeader& header) noexcept;

}  // namespace zavro::ui
