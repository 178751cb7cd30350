/*
 * Shows a cancel dialog for as long as a CancelWindow lives and keeps its owner disabled
 * meanwhile, restoring it on destruction. The dialog procedure records a Cancel press in a Pressed
 * state attached to the window. cancelled() pumps pending messages before reading that flag, so a
 * click is only noticed when the running work calls it.
 */
#include "CancelWindow.h"

#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::registryfolders {

namespace {

// Attached to the dialog by the constructor; set by the procedure, read by cancelled().
struct Pressed final : ui::WindowState {
    bool cancel = false;
};

ui::LResult procedure(ui::WindowHandle window, std::uint32_t message, ui::WParam wParam,
                      ui::LParam) noexcept {
    // Only a Cancel command, whose id is taken from the low 16 bits of wParam, sets the flag; the
    // message counts as handled even when no state is attached yet.
    if (message == ui::msg::Command && (wParam & 0xFFFF) == ui::id::Cancel) {
        if (auto* pressed = ui::dialogStateOf<Pressed>(window))
            pressed->cancel = true;
        return 1;
    }
    // InitDialog and Cancel return 1; everything else returns 0 and is left to default dialog
    // handling.
    return message == ui::msg::InitDialog ? 1 : 0;
}

}  // namespace

CancelWindow::CancelWindow(ui::WindowHandle owner, std::uint32_t dialogId)
    : m_owner(owner),
      m_window(ui::createDialog(support::textModule(), dialogId, owner, &procedure)) {
    // When the dialog could not be made, nothing else is set up: the owner stays enabled and the
    // destructor has nothing to restore.
    if (m_window == ui::kNoWindow)
        return;
    ui::setDialogState(m_window, std::make_unique<Pressed>());
    ui::showWindow(m_window, ui::sw::Show);
    if (m_owner != ui::kNoWindow) {
        // The earlier state is kept so the destructor does not enable an owner that was already
        // disabled before this window opened.
        m_ownerWasEnabled = ui::isEnabled(m_owner);
        ui::enableWindow(m_owner, false);
    }
}

CancelWindow::~CancelWindow() {
    if (m_owner != ui::kNoWindow && m_ownerWasEnabled)
        ui::enableWindow(m_owner, true);
    if (ui::isWindow(m_window))
        ui::destroyWindow(m_window);
}

bool CancelWindow::cancelled() {
    // Pumping first lets a waiting Cancel click reach the procedure before the flag is read.
    ui::pumpPendingMessages();
    const auto* pressed = ui::dialogStateOf<Pressed>(m_window);
    return pressed && pressed->cancel;
}

}  // namespace zavro::registryfolders
