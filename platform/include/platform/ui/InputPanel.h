#pragma once

#include "platform/ui/Types.h"

// The soft input panel: on this platform keys come from the desktop keyboard, so the panel is a
// state that programs raise and lower and read back; every change tells the top-level windows
// with msg::SettingChange (wParam kInputPanelSetting), as the device does.
namespace zavro::ui {

inline constexpr WParam kInputPanelSetting = 224;

struct InputPanelInfo {
    bool up = false;
    Rect visibleDesktop;  // the work area that the panel leaves free
    Rect panel;           // where the panel would be, above the menu bar
};

void showInputPanel(bool up) noexcept;
[[nodiscard]] bool isInputPanelUp() noexcept;
[[nodiscard]] InputPanelInfo inputPanelInfo() noexcept;

}  // namespace zavro::ui
