/*
 * Connects an FTP site on a worker thread while the calling thread runs a message loop for a
 * modeless window that shows the protocol log as it grows. The log's observer, a LogRelay, only
 * posts kLogChanged; the window's procedure then takes the refreshed text from the log and scrolls
 * to its end. A WindowLink on the caller's stack is shared with the procedure and carries the log
 * and the cancelled flag. When the worker finishes, the loop stops and the worker is joined. At
 * return the observer is removed and the window destroyed, and a cancelled attempt becomes a
 * disconnect and a Cancelled failure.
 */
#include "ConnectionWindow.h"

#include <atomic>
#include <memory>
#include <thread>

#include "FtpFolder.h"
#include "FtpResources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "support/LanguageModule.h"

namespace zavro::ftpsites {

namespace {

// Posted to the window when the log has new lines.
constexpr std::uint32_t kLogChanged = ui::msg::User + 201;

struct WindowLink {
    ftp::ProtocolLog& log;
    // Set by the Cancel button and checked only after the worker is joined, so Cancel never
    // interrupts the attempt itself.
    std::atomic<bool> cancelled = false;
};

struct DialogState final : ui::WindowState {
    explicit DialogState(WindowLink& link) noexcept : link(link) {}
    WindowLink& link;
};

// Tells the window of new lines; called under the log's lock, so it only posts.
class LogRelay final : public ftp::ProtocolLog::Observer {
public:
    explicit LogRelay(ui::WindowHandle window) noexcept : m_window(window) {}
    void lineAdded(WStringView) noexcept override { ui::postMessage(m_window, kLogChanged); }

private:
    ui::WindowHandle m_window;
};

void showLog(ui::WindowHandle dialog, ftp::ProtocolLog& log) {
    ui::setDialogItemText(dialog, ids::control::ProtocolText, log.takeRefresh());
    // A scroll of 100000 lines moves the view to the last line, so the newest exchange stays
    // visible.
    ui::sendDialogItemMessage(dialog, ids::control::ProtocolText, ui::edit::msg::LineScroll, 0,
                              100000);
}

ui::LResult procedure(ui::WindowHandle dialog, std::uint32_t message, ui::WParam wParam,
                      ui::LParam lParam) noexcept {
    try {
        if (message == ui::msg::InitDialog) {
            // lParam is the WindowLink on connectWithWindow's stack; the reference held in
            // DialogState stays valid because WindowScope destroys the window before that function
            // returns.
            auto& link = *reinterpret_cast<WindowLink*>(lParam);
            ui::setDialogState(dialog, std::make_unique<DialogState>(link));
            showLog(dialog, link.log);
            return 1;
        }
        auto* held = ui::dialogStateOf<DialogState>(dialog);
        // Messages that arrive before InitDialog has attached the state get the default handling.
        if (!held)
            return 0;
        if (message == kLogChanged) {
            if (held->link.log.refreshPending())
                showLog(dialog, held->link.log);
            return 1;
        }
        if (message == ui::msg::Command && static_cast<int>(wParam & 0xFFFF) == ui::id::Cancel) {
            held->link.cancelled = true;
            // Cancel only flags the link and hides the window; the worker keeps running, and the
            // window lives until WindowScope destroys it.
            ui::showWindow(dialog, 0);
            return 1;
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

// Ends the window and the log's link to it, whatever happens.
class WindowScope {
public:
    WindowScope(ui::WindowHandle window, ftp::ProtocolLog& log) : m_window(window), m_log(log) {}
    ~WindowScope() {
        m_log.setObserver(nullptr);
        ui::destroyWindow(m_window);
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    ui::WindowHandle m_window;
    ftp::ProtocolLog& m_log;
};

}  // namespace

ftp::FtpResult<void> connectWithWindow(ui::WindowHandle owner, ftp::FtpSite& site) {
    // With no owner, or with the site already connected, no window is shown and connectSite is
    // called directly, just as when the window cannot be created.
    if (owner == ui::kNoWindow || site.connected())
        return connectSite(site);
    ftp::ProtocolLog& log = site.connection.log();
    // Cleared so that the window shows only this attempt's exchange.
    log.clear();
    WindowLink link{log};
    const ui::WindowHandle window =
        ui::createDialog(support::textModule(), ids::dialog::Connection, owner, &procedure,
                         reinterpret_cast<ui::LParam>(&link));
    if (window == ui::kNoWindow)
        return connectSite(site);
    LogRelay relay(window);
    log.setObserver(&relay);
    // Declared after relay, so it is destroyed first: the observer is detached before relay goes
    // out of scope, and no post reaches a destroyed window.
    const WindowScope scope(window, log);

    std::atomic<bool> done = false;
    // Starts as Cancelled so it is defined until the worker overwrites it; the join below orders
    // that write before the read at the end.
    ftp::FtpResult<void> result = ftp::FtpFailure{ftp::ftperr::Cancelled, {}};
    std::thread worker([&] {
        result = connectSite(site);
        done = true;
        // Wakes the window's loop, which may be waiting for a message.
        ui::postMessage(window, kLogChanged);
    });
    ui::Message message;
    bool quit = false;
    while (!done) {
        if (!ui::getMessageUntil(message, [&] { return done.load(); })) {
            // If the wait ended with the worker still running and a real message taken, that
            // message is treated as a quit and its wParam is reposted after the join.
            quit = !done && message.message != ui::msg::Null;
            break;
        }
        if (!ui::isDialogMessage(window, message))
            ui::dispatchMessage(message);
    }
    // Joined before result, link or site are touched again, and before WindowScope destroys the
    // window the worker may post to.
    worker.join();
    // The quit message belongs to the outer loop.
    if (quit)
        ui::postQuitMessage(static_cast<int>(message.wParam));
    // Even a successful attempt is undone when Cancel was pressed: the site is disconnected and a
    // Cancelled failure is returned with its text.
    if (link.cancelled) {
        site.disconnect();
        return ftp::FtpFailure{ftp::ftperr::Cancelled, ftp::ftpErrorText(ftp::ftperr::Cancelled)};
    }
    return result;
}

}  // namespace zavro::ftpsites
