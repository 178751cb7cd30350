#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"

// Check boxes of the explorer's dialogs as booleans.
namespace zavro::explorer {

inline void setCheck(ui::WindowHandle dialog, int id, bool on) {
    ui::checkDialogButton(dialog, id, on ? ui::button::kChecked : ui::button::kUnchecked);
}

[[nodiscard]] inline bool checked(ui::WindowHandle dialog, int id) {
    return ui::isDialogButtonChecked(dialog, id) == ui::button::kChecked;
}

}  // namespace zavro::explorer
