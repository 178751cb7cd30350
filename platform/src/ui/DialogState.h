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
};

void registerBuiltinClasses();

}  // namespace zavro::ui::detail
