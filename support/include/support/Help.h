#pragma once

#include <optional>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// Help topics, shown by the help viewer (on the desktop, the user's browser).
namespace zavro::support {

// The help file used when showHelp is given none.
void setHelpFile(WStringView helpFile);

// Starts the help viewer with "file:" + help file + "#" + topic ("Main_Contents" without a
// topic). False when there is no help file or the viewer could not start.
bool showHelp(ui::WindowHandle owner, WStringView helpFile,
              std::optional<WStringView> topic = std::nullopt);

}  // namespace zavro::support
