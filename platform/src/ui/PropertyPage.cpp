/*
 * Sends a Notify to a property page and returns the message result the page stored. The slot is
 * zeroed first, so a page that does not set it gives 0.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/ui/Window.h"

namespace zavro::ui {

LResult notifyPage(WindowHandle sheet, WindowHandle page, std::uint32_t code,
                   LParam lParam) noexcept {
    PageNotify notify{{sheet, 0, code}, lParam};
    setWindowLong(page, wl::MessageResult, 0);
    sendMessage(page, msg::Notify, 0, toLParam(&notify));
    return getWindowLong(page, wl::MessageResult);
}

}  // namespace zavro::ui
