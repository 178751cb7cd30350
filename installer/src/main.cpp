#include <cstdio>
#include <filesystem>
#include <optional>

#include "InstallerWindow.h"
#include "installer/InstallerCommandLine.h"
#include "installer/SelfUpdate.h"
#include "platform/sys/Process.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Shell", zavro::support::LanguageFile::named(u"Lang\\WebInstaller"))

namespace {

// "/update" and "/delnew" need neither the device nor a screen: they are handled before either
// is set up, so a copy started without the device options still does its part. Returns the exit
// code when the command line was one of them.
std::optional<int> selfUpdateStep(int argc, char** argv) {
    using namespace zavro;
    const auto parsed = ui::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed)
        return std::nullopt;
    std::vector<WString> args;
    for (const std::string& arg : parsed->second)
        args.push_back(text::fromUtf8(arg));
    const auto step = installer::parseInstallerCommandLine(sys::joinCommandLine(args)).selfUpdate;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (step == installer::SelfUpdateStep::DeleteCopy)
        return installer::deleteNewCopy(self).ok() ? 0 : 1;
    // A new copy takes the program's place and hands over to it; any other program started
    // with "/update" starts as usual.
    const auto program = installer::replacedProgram(self);
    if (step != installer::SelfUpdateStep::Replace || !program)
        return std::nullopt;
    if (!installer::replaceProgram(self, *program))
        return 1;
    return sys::Process::startHost(*program, {"/delnew"}).ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zavro;
    if (const std::optional<int> exitCode = selfUpdateStep(argc, argv))
        return *exitCode;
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
