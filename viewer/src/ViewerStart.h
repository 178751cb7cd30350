#pragma once

#include "CommandLine.h"
#include "platform/ui/Types.h"

// The viewer's start and end around its message loop.
namespace zavro::viewer {

// The device path the viewer registers itself with.
inline constexpr WStringView kViewerProgram = u"\\Windows\\QuickView.exe";

struct Start {
    Command command;
    // The window to run the loop for; kNoWindow when the program ends at once with exitCode.
    ui::WindowHandle window = ui::kNoWindow;
    int exitCode = 0;
};

// Registration switches end here; an empty command line, a missing file or a folder end with
// -1; when a viewer window exists already it is brought forward and the program ends with 0
// (the file is not handed over). Otherwise the window is made for the file.
[[nodiscard]] Start startViewer(WStringView commandLine);

// After the loop: a file viewed with -T is deleted.
void finishViewer(const Start& start);

}  // namespace zavro::viewer
