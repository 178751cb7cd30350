#pragma once

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The explorer's start: the command line's special cases, the running copy, and the window.
namespace zavro::explorer {

struct Start {
    // The window to run the message loop for; kNoWindow when the program ends at once.
    ui::WindowHandle window = ui::kNoWindow;
    int exitCode = 0;
};

[[nodiscard]] Start startExplorer(WStringView commandLine);

}  // namespace zavro::explorer
