/*
 * Runs the viewer's start-up before the message loop and its clean-up after it. startViewer parses
 * the command line and handles the registration switches. It then checks the file, brings a
 * running viewer window forward or makes a new one, and records the outcome in Start. finishViewer
 * reads that record to decide whether the viewed file is deleted.
 */
#include "ViewerStart.h"

#include <cstdio>

#include "ViewerWindow.h"
#include "platform/base/ErrorMessages.h"
#include "platform/fs/Attributes.h"
#include "platform/fs/HostPaths.h"
#include "platform/text/Format.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/Messages.h"

namespace zavro::viewer {

namespace {

constexpr std::uint32_t kErrorCaption = 711;

// Said on stderr for scripts and terminals, and in a message box where someone sees the screen.
void reportCannotOpen(WStringView path, ErrorCode error) {
    // Falls back to the bare error number when the system has no text for it; the host path is
    // added after " at " only when there is one.
    const WString reason = systemErrorMessage(error).value_or(text::format(u"Error %u", error));
    const std::filesystem::path host = fs::hostPathOf(path);
    std::fprintf(stderr, "QuickView.exe: %s%s%s: %s\n", text::toUtf8(path).c_str(),
                 host.empty() ? "" : " at ", host.c_str(), text::toUtf8(reason).c_str());
    // The message box appears only with the SDL display backend.
    if (ui::displayBackend() == ui::BackendKind::Sdl) {
        ui::messageBox(ui::kNoWindow, WString(path) + u"\n\n" + reason,
                       support::messageCaption(ui::mb::IconHand, kErrorCaption), ui::mb::IconHand);
    }
}

}  // namespace

Start startViewer(WStringView commandLine) {
    Start start{parseCommandLine(commandLine)};
    const Command& command = start.command;
    switch (command.action) {
        case CommandAction::None:
            start.exitCode = -1;
            return start;
        case CommandAction::Register:
            start.exitCode = registerViewer(command.argument, kViewerProgram) ? 0 : -1;
            return start;
        case CommandAction::Unregister:
            start.exitCode = unregisterViewer(command.argument) ? 0 : -1;
            return start;
        case CommandAction::View:
        case CommandAction::ViewThenDelete:
            break;
    }
    const auto attributes = fs::getAttributes(command.argument);
    if (!attributes.ok() || (*attributes & fs::attr::Directory) != 0) {
        // A folder is reported as err::Directory; a failed lookup reports its own error code.
        reportCannotOpen(command.argument, attributes ? err::Directory : attributes.error());
        start.exitCode = -1;
        return start;
    }
    // The running window is found by its class. This start leaves window at kNoWindow, which keeps
    // finishViewer from deleting the file.
    if (const ui::WindowHandle running = ui::findWindow(kViewerClass); running != ui::kNoWindow) {
        ui::setForegroundWindow(running);
        start.exitCode = 0;
        return start;
    }
    start.window = ViewerWindow::create(command.argument);
    start.exitCode = start.window == ui::kNoWindow ? -1 : 0;
    return start;
}

void finishViewer(const Start& start) {
    // Only a file this instance showed is deleted: a second start hands nothing over.
    if (start.command.action == CommandAction::ViewThenDelete && start.exitCode == 0 &&
        start.window != ui::kNoWindow)
        (void)deleteViewedFile(start.command.argument);
}

}  // namespace zavro::viewer
