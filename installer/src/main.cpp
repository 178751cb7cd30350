#include <cstdio>

#include "InstallerWindow.h"
#include "installer/InstallerCommandLine.h"
#include "platform/sys/Process.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Shell", zavro::support::LanguageFile::named(u"Lang\\WebInstaller"))

int main(int argc, char** argv) {
    using namespace zavro;
    // The device layer's options (--device, --headless, --screen, --screenshot) come first.
    const auto programArgs = ui::initProgram(argc, argv);
    if (!programArgs) {
        std::fprintf(stderr,
                     "usage: WebInstaller.exe [--device DIR] [--headless] [--screen WxH] "
                     "[--screenshot FILE.png] [-app=NAME] [-lang=NAME] [-version=N] [-showall] "
                     "[-skins] [-file NAME] [-OEM]\n");
        return 2;
    }
    std::vector<WString> args;
    for (const std::string& arg : *programArgs)
        args.push_back(text::fromUtf8(arg));
    const installer::InstallerCommandLine command =
        installer::parseInstallerCommandLine(sys::joinCommandLine(args));
    // FIXME: replacing the program with a newer one ("/update", "/delnew") is not offered yet.
    if (command.selfUpdate != installer::SelfUpdateStep::None)
        return 0;
    // One instance: a second start brings the first forward.
    if (const ui::WindowHandle running = ui::findWindow(installer::kWindowClass);
        running != ui::kNoWindow) {
        ui::setForegroundWindow(running);
        return 0;
    }
    const ui::WindowHandle window = installer::InstallerWindow::create(command);
    ui::Message message;
    while (window != ui::kNoWindow && ui::isWindow(window) && ui::getMessage(message))
        ui::dispatchMessage(message);
    return 0;
}
