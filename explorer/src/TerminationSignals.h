#pragma once

#include "platform/ui/Types.h"

// SIGTERM, SIGINT and SIGHUP close the main window the way its close button does, so that a
// session's end or a kill from a shell still writes the settings back and unloads the modules.
namespace zavro::explorer {

// Blocks the signals for every thread started from here on; call first thing in main.
void blockTerminationSignals() noexcept;

// From now on a termination signal posts msg::Close to the window.
void closeOnTermination(ui::WindowHandle window);

}  // namespace zavro::explorer
