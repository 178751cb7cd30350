// zavro-today: the home screen. It shows the panel of HomePanel.dll over the screen: full screen
// on a handheld, a panel window on a desktop.

#include <cstdio>
#include <string>

#include "HomeScreen.h"
#include "platform/text/Utf.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgramOptions.h"
#include "platform/ui/Window.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: zavro-today [--device DIR] [--headless] [--screen WxH] "
                 "[--screenshot FILE.png] [--library DLL] [--options]\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zavro;
    // Null when the platform rejects the command line: usage and exit code 2.
    const auto args = ui::initProgram(argc, argv);
    if (!args) {
        usage();
        return 2;
    }
    WString library = u"HomePanel.dll";
    bool options = false;
    // Only --library with a value and --options are taken here; --library as the last argument, or
    // anything else, gives usage and exit code 2.
    for (std::size_t i = 0; i < args->size(); ++i) {
        const std::string& arg = (*args)[i];
        if (arg == "--library" && i + 1 < args->size()) {
            library = text::fromUtf8((*args)[++i]);
        } else if (arg == "--options") {
            options = true;
        } else {
            usage();
            return 2;
        }
    }
    const ui::WindowHandle window = today::HomeScreen::create(library);
    // Exit code 1 when the library or its item initializer is missing.
    if (window == ui::kNoWindow) {
        std::fprintf(stderr, "zavro-today: %s has no home-screen item\n",
                     text::toUtf8(library).c_str());
        return 1;
    }
    // Posted, not sent, so the options appear once the message loop below runs.
    if (options)
        ui::postMessage(today::HomeScreen::of(window)->item(), today::todaymsg::ShowOptions);
    ui::Message message;
    // Ends when the screen window is destroyed or getMessage reports the quit.
    while (ui::isWindow(window) && ui::getMessage(message))
        ui::dispatchMessage(message);
    return 0;
}
