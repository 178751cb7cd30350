#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "ViewerStart.h"
#include "platform/sys/Process.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/Deliverable.h"

ZAVRO_DELIVERABLE_LANGUAGE(u"Explorer", zavro::support::LanguageFile::named(u"Lang\\Explorer"))

namespace {

using namespace zavro;

// Host options ahead of the device's command line: "--screenshot FILE" shows the first page
// on a headless screen, saves it as PNG and ends.
int run(int argc, char** argv) {
    std::vector<WString> args;
    std::filesystem::path screenshot;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--screenshot") == 0) {
        screenshot = argv[2];
        first = 3;
    }
    for (int i = first; i < argc; ++i)
        args.push_back(text::fromUtf8(argv[i]));
    const ui::BackendKind backend =
        screenshot.empty() ? ui::BackendKind::Sdl : ui::BackendKind::Headless;
    if (!ui::startDisplay({.backend = backend}).ok()) {
        std::fprintf(stderr, "QuickView: the display cannot start.\n");
        return -1;
    }
    const viewer::Start start = viewer::startViewer(sys::joinCommandLine(args));
    if (start.window != ui::kNoWindow) {
        if (!screenshot.empty()) {
            ui::pumpPendingMessages();
            ui::updateWindow(start.window);
            if (!ui::saveScreenshot(screenshot).ok())
                std::fprintf(stderr, "QuickView: cannot write %s.\n", screenshot.c_str());
            ui::destroyWindow(start.window);
        }
        ui::Message message;
        while (ui::isWindow(start.window) && ui::getMessage(message))
            ui::dispatchMessage(message);
    }
    viewer::finishViewer(start);
    return start.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    return run(argc, argv);
}
