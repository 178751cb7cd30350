#pragma once

#include <optional>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// Help topics, shown by the help viewer (on the desktop, the user's browser; where there is none,
// the viewer's HTML view).
namespace zavro::support {

// The folder of the help pages of the program's languages: one sub-folder per language ("en",
// "ru") holds the same files with the same topics.
inline constexpr WStringView kHelpFolder = u"\\Windows\\Help\\";

// The help file used when showHelp is given none.
void setHelpFile(WStringView helpFile);

// The device path of a help file: a bare name ("ZExplorer.htm") is the page of the current
// language in the help folder; a path is taken as it is.
[[nodiscard]] WString helpFilePath(WStringView helpFile);

// Starts the help viewer with "file:" + help file + "#" + topic ("Main_Contents" without a
// topic); without a browser on the desktop the viewer shows the page. False when there is no
// help file or nothing could show it.
bool showHelp(ui::WindowHandle owner, WStringView helpFile,
              std::optional<WStringView> topic = std::nullopt);

}  // namespace zavro::support
