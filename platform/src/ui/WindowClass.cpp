/*
 * Public window-class registration calls, each forwarding to the process's single window system,
 * which compares class names without regard to case.
 */
#include "platform/ui/WindowClass.h"

#include "WindowSystem.h"

namespace zavro::ui {

bool registerClass(const WindowClass& windowClass) noexcept {
    return detail::system().addClass(windowClass);
}

bool unregisterClass(WStringView name) noexcept {
    return detail::system().removeClass(name);
}

bool isClassRegistered(WStringView name) noexcept {
    return detail::system().findClass(name) != nullptr;
}

}  // namespace zavro::ui
