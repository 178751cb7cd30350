#include "DownloadProgress.h"

#include "platform/sys/Time.h"
#include "platform/text/Format.h"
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
inline constexpr int kShareLine = 40213;
// Packages up to this size arrive before a dialog would be seen.
inline constexpr std::uint64_t kQuietSize = 4096;
inline constexpr std::uint32_t kRedrawMs = 250;

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam) noexcept {
    if (message == ui::msg::InitDialog)
        return 1;
    if (message == ui::msg::Command && (wParam & 0xFFFF) == static_cast<ui::WParam>(ui::id::Cancel)) {
        // The download sees the dialog gone at its next report.
        ui::destroyWindow(dialog);
        return 1;
    }
    return 0;
}

}  // namespace

DownloadProgress::~DownloadProgress() {
    if (m_dialog != ui::kNoWindow && ui::isWindow(m_dialog))
        ui::destroyWindow(m_dialog);
}

bool DownloadProgress::report(WStringView file, std::uint64_t received, std::uint64_t total) noexcept {
    if (m_cancelled)
        return false;
    if (total <= kQuietSize)
        return true;
    if (m_dialog == ui::kNoWindow) {
        m_dialog = ui::createDialog(support::textModule(), kTemplate, m_owner, &procedure);
        m_lastDrawn = 0;
    }
    if (file != m_file) {
        m_file = WString(file);
        ui::setDialogItemText(m_dialog, kFileLine, support::formatText(kDownloadingText, m_file));
    }
    const std::uint32_t now = sys::tickCount();
    if (received == total || now - m_lastDrawn >= kRedrawMs) {
        m_lastDrawn = now;
        const auto share = static_cast<int>(received * 100 / total);
        ui::setDialogItemText(m_dialog, kShareLine, text::format(u"%d%%", share));
    }
    ui::Message message;
    while (ui::peekMessage(message)) {
        if (!ui::isDialogMessage(m_dialog, message))
            ui::dispatchMessage(message);
    }
    m_cancelled = !ui::isWindow(m_dialog);
    return !m_cancelled;
}

}  // namespace zavro::installer
