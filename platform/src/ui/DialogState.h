#pragma once

#include <memory>

#include "platform/ui/Font.h"
#include "platform/ui/Window.h"

namespace zavro::ui::detail {

// What a dialog window keeps beside its procedure: its font and units, and how it ends.
struct DialogState final : WindowState {
    Font font;
    Size baseUnits{4, 8};
    bool modal = false;
    bool ended = false;
    std::intptr_t result = 0;
    WindowHandle lastFocus = kNoWindow;
    int defId = 1;
    std::unique_ptr<WindowState> procedureState;  // the dialog procedure's own
    // A dialog taller than the screen scrolls its controls (DialogScroll.cpp).
    WindowHandle scrollBar = kNoWindow;
    int scrolled = 0;       // pixels the controls moved up
    int contentHeight = 0;  // pixels the controls take
};

// Cuts a top-level dialog to the work area and lets its controls scroll when they do not fit.
void fitDialogToScreen(WindowHandle dialog);
// The same for a property page in the place its sheet gave it, after every layout of the sheet.
void fitPageToSheet(WindowHandle page);
// Scrolls by a scroll-bar code; false when the dialog does not scroll.
bool scrollDialog(WindowHandle dialog, std::uint16_t code);
// Scrolls the scrolling dialog (or page) that holds the control so that it is in view.
void scrollIntoView(WindowHandle control);

void registerBuiltinClasses();

}  // namespace zavro::ui::detail
