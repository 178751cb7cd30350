#include <cstdio>
#include <vector>

#include "ViewerStart.h"
#include "platform/fs/HostPaths.h"
#include "platform/sys/Process.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "platform/ui/Window.h"
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::named(u"Lang\\Explorer"))

int main(int argc, char** argv) {
    using namespace zavro;
    // The device layer's options (--device, --headless, --screen, --screenshot) come first.
    const auto programArgs = ui::initProgram(argc, argv);
    if (!programArgs) {
        std::fprintf(stderr,
                     "usage: QuickView.exe [--device DIR] [--headless] [--screen WxH] "
                     "[--screenshot FILE.png] [-I|-U|-T] FILE\n");
        return 2;
    }
    // A host path, relative or absolute, inside the device's mounts or anywhere else the viewer
    // may read; one that cannot be translated is reported under the name given.
    std::vector<WString> args;
    for (const std::string& arg : *programArgs) {
        auto device = arg.starts_with('-') || arg.starts_with('\\')
                          ? Result<WString>(Failure{err::InvalidName})
                          : fs::devicePathOrSessionMount(arg);
        args.push_back(device ? std::move(*device) : text::fromUtf8(arg));
    }
    const viewer::Start start = viewer::startViewer(sys::joinCommandLine(args));
    ui::Message message;
    while (start.window != ui::kNoWindow && ui::isWindow(start.window) && ui::getMessage(message)) {
        ui::dispatchMessage(message);
    }
    viewer::finishViewer(start);
    return start.exitCode;
}
