/*
 * Blocks termination signals, lets the device layer take its own options and turns each remaining
 * argument into a device path. It then starts the explorer with the joined command line and runs
 * the message loop until the window is gone. Usage errors exit with 2; otherwise startExplorer's
 * exit code is returned.
 */
#include <cstdio>
#include <vector>

#include "ExplorerStart.h"
#include "TerminationSignals.h"
#include "platform/fs/HostPaths.h"
#include "platform/sys/Process.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "platform/ui/Window.h"
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::named(u"Lang\\Explorer"))

namespace {

constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
    using namespace zavro;
    // Must precede initProgram and startExplorer, so any threads they start inherit the blocked
    // mask and the signals reach only closeOnTermination's sigwait.
    explorer::blockTerminationSignals();
    // The device layer's options (--device, --headless, --screen, --screenshot) come first.
    const auto programArgs = ui::initProgram(argc, argv);
    if (!programArgs) {
        std::fprintf(stderr,
                     "usage: Explorer.exe [--device DIR] [--headless] [--screen WxH] "
                     "[--screenshot FILE.png] [-registry|-sysinfo] [PATH]\n");
        return kUsageError;
    }
    // Device paths and keywords as they stand; host paths (and file:// URIs) through the
    // device's mounts. The explorer shows only what the device sees.
    std::vector<WString> args;
    for (const std::string& arg : *programArgs) {
        // Keywords such as "-registry" and device paths such as "\Windows" pass unchanged;
        // anything else is taken as a host path.
        if (arg.starts_with('-') || arg.starts_with('\\')) {
            args.push_back(text::fromUtf8(arg));
            continue;
        }
        auto device = fs::devicePathInMounts(arg);
        if (!device) {
            std::fprintf(stderr,
                         "Explorer.exe: '%s' lies outside the device's folders; add a mount for "
                         "it to mounts.ini in the device folder\n",
                         arg.c_str());
            return kUsageError;
        }
        args.push_back(std::move(*device));
    }
    const explorer::Start start = explorer::startExplorer(sys::joinCommandLine(args));
    // Without a window there is no loop to run; startExplorer's code is returned at once.
    if (start.window == ui::kNoWindow)
        return start.exitCode;
    explorer::closeOnTermination(start.window);
    ui::Message message;
    // The loop ends when the window is destroyed or getMessage stops returning messages.
    while (ui::isWindow(start.window) && ui::getMessage(message))
        ui::dispatchMessage(message);
    return start.exitCode;
}
