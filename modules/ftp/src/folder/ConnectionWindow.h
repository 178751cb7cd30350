#pragma once

#include "ftp/FtpError.h"
#include "ftp/FtpSite.h"
#include "platform/ui/Types.h"

// "Подключение...": the dialogue with the server shown live while a location connects. The
// connection runs on a thread of its own while the window's thread keeps the window alive;
// Cancel closes the window and the location is disconnected once the attempt ends.
namespace zavro::ftpsites {

// Connects the site with the window over `owner`; without an owner (the command line) it simply
// connects.
[[nodiscard]] ftp::FtpResult<void> connectWithWindow(ui::WindowHandle owner, ftp::FtpSite& site);

}  // namespace zavro::ftpsites
