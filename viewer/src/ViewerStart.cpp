#include "ViewerStart.h"

#include "ViewerWindow.h"
#include "platform/fs/Attributes.h"
#include "platform/ui/Window.h"

namespace zavro::viewer {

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
        start.exitCode = -1;
        return start;
    }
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
