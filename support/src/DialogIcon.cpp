/*
 * Puts an icon into a static control of a dialog, taking it from the deliverable's own resources
 * and never from the language file; false when the control or the icon is missing.
 */
#include "support/DialogIcon.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/Static.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::support {

bool setDialogIcon(ui::WindowHandle dialog, int controlId, std::uint32_t iconId) noexcept {
    const ui::WindowHandle control = ui::getDialogItem(dialog, controlId);
    if (!ui::isWindow(control))
        return false;
    // The control keeps the icon alive once it holds it.
    const auto icon = ui::Bitmap::fromResource(ownModule(), iconId);
    if (!icon)
        return false;
    // The image kind goes in wParam and the icon's handle in lParam.
    ui::sendMessage(control, ui::staticctl::msg::SetImage, ui::image::Icon,
                    static_cast<ui::LParam>(icon->handle()));
    return true;
}

}  // namespace zavro::support
