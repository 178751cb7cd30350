/*
 * Shows a modeless progress dialog over a download that runs on the window's own thread. report()
 * creates the dialog on the first report of a package larger than kQuietSize, disabling the owner
 * window at the same moment. It redraws the file line and bar at most every kRedrawMs and pumps
 * pending messages so the screen and Cancel stay live. Cancel destroys the dialog. From then on
 * report() sees the window gone and returns false, and the destructor re-enables the owner.
 */
#include "DownloadProgress.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"
#include "support/Texts.h"

namespace zavro::installer {

namespace {

inline constexpr std::uint32_t kTemplate = 40210;
inline constexpr std::uint32_t kDownloadingText = 40211;
inline constexpr int kFileLine = 40212;
inline constexpr int kTrack = 40213;
inline constexpr int kBar = 40214;
// Packages up to this size arrive before a dialog would be seen.
inline constexpr std::uint64_t kQuietSize = 4096;
inline constexpr std::uint32_t kRedrawMs = 250;

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam) noexcept {
    if (message == ui::msg::InitDialog)
        return 1;
    // The low word of wParam carries the control id.
    if (message == ui::msg::Command && (wParam & 0xFFFF) == static_cast<ui::WParam>(ui::id::Cancel)) {
        // The download sees the dialog gone at its next report.
        ui::destroyWindow(dialog);
        return 1;
    }
    return 0;
}

}  // namespace

DownloadProgress::~DownloadProgress() {
    // The owner is disabled only when the dialog is created, so without a dialog there is nothing
    // to undo.
    if (m_dialog == ui::kNoWindow)
        return;
    ui::enableWindow(m_owner, true);
    // Cancel may already have destroyed the dialog.
    if (ui::isWindow(m_dialog))
        ui::destroyWindow(m_dialog);
}

bool DownloadProgress::report(WStringView file, std::uint64_t received, std::uint64_t total) noexcept {
    if (m_cancelled)
        return false;
    // A small package never gets a dialog and so cannot be cancelled.
    if (total <= kQuietSize)
        return true;
    if (m_dialog == ui::kNoWindow) {
        // The window waits for the download: a second "install" must not start another.
        ui::enableWindow(m_owner, false);
        m_dialog = ui::createDialog(support::textModule(), kTemplate, m_owner, &procedure);
        // Back-dating the last draw makes the first report draw at once. The unsigned subtraction
        // below also holds across a tick-count wraparound.
        m_lastDrawn = ui::tickCount() - kRedrawMs;
    }
    if (file != m_file) {
        m_file = WString(file);
        ui::setDialogItemText(m_dialog, kFileLine, support::formatText(kDownloadingText, m_file));
    }
    const std::uint32_t now = ui::tickCount();
    // The final report always draws, so the bar ends full.
    if (received == total || now - m_lastDrawn >= kRedrawMs) {
        m_lastDrawn = now;
        // The bar grows inside its frame as the bytes arrive.
        const ui::WindowHandle track = ui::getDialogItem(m_dialog, kTrack);
        const ui::Rect frame = ui::windowRect(track);
        const ui::Point origin = ui::screenToClient(m_dialog, {frame.left + 1, frame.top + 1});
        // The bar sits one pixel inside the track frame on each side. For a 202-pixel frame with
        // 50000 of 200000 bytes received, it is 200 * 50000 / 200000 = 50 wide. total exceeds
        // kQuietSize here, so it is never zero.
        const auto width = static_cast<int>(static_cast<std::uint64_t>(frame.width() - 2) * received / total);
        ui::moveWindow(ui::getDialogItem(m_dialog, kBar),
                       {origin.x, origin.y, origin.x + width, origin.y + frame.height() - 2});
    }
    ui::Message message;
    // All pending messages are drained. Dialog messages go through isDialogMessage so the keyboard
    // works in the dialog.
    while (ui::peekMessage(message)) {
        if (!ui::isDialogMessage(m_dialog, message))
            ui::dispatchMessage(message);
    }
    m_cancelled = !ui::isWindow(m_dialog);
    return !m_cancelled;
}

}  // namespace zavro::installer
