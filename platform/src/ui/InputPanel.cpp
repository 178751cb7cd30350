#include "platform/ui/InputPanel.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace zavro::ui {

namespace {

bool g_up = false;

}  // namespace

void showInputPanel(bool up) noexcept {
    if (g_up == up)
        return;
    g_up = up;
    for (const WindowHandle top : topLevelWindows())
        sendMessage(top, msg::SettingChange, kInputPanelSetting, 0);
}

bool isInputPanelUp() noexcept {
    return g_up;
}

InputPanelInfo inputPanelInfo() noexcept {
    const Rect area = workArea();
    // The panel takes the bottom of the work area: a keyboard of a third of the screen's height.
    const int height = screenSize().cy / 3;
    const Rect panel{area.left, area.bottom - height, area.right, area.bottom};
    return {g_up, g_up ? Rect{area.left, area.top, area.right, panel.top} : area, panel};
}

}  // namespace zavro::ui
