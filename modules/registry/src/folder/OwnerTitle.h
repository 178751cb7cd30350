#pragma once

#include "platform/base/WString.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

namespace zavro::registryfolders {

// While a value or key dialog is open, its owner's title says what the dialog does (on a
// handheld the owner's title is what the top bar shows); the old title comes back afterwards.
class OwnerTitle {
public:
    OwnerTitle(ui::WindowHandle owner, WStringView title)
        : m_owner(owner),
          m_previous(owner != ui::kNoWindow ? ui::getWindowText(owner) : WString()) {
        if (m_owner != ui::kNoWindow)
            ui::setWindowText(m_owner, title);
    }
    ~OwnerTitle() {
        if (m_owner != ui::kNoWindow && ui::isWindow(m_owner))
            ui::setWindowText(m_owner, m_previous);
    }
    OwnerTitle(const OwnerTitle&) = delete;
    OwnerTitle& operator=(const OwnerTitle&) = delete;

private:
    ui::WindowHandle m_owner;
    WString m_previous;
};

}  // namespace zavro::registryfolders
