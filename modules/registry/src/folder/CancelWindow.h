#pragma once

#include <cstdint>

#include "platform/ui/Types.h"

namespace zavro::registryfolders {

// The small window shown while a long piece of work runs (a search, an export): its Cancel asks
// the work to stop. The owner takes no input while it is shown.
class CancelWindow {
public:
    CancelWindow(ui::WindowHandle owner, std::uint32_t dialogId);
    ~CancelWindow();
    CancelWindow(const CancelWindow&) = delete;
    CancelWindow& operator=(const CancelWindow&) = delete;

    // Lets the window take the pen and the keys; true once Cancel was pressed.
    [[nodiscard]] bool cancelled();

private:
    ui::WindowHandle m_owner;
    ui::WindowHandle m_window;
    bool m_ownerWasEnabled = false;
};

}  // namespace zavro::registryfolders
