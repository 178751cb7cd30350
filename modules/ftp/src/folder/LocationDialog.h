#pragma once

#include <optional>

#include "ftp/FtpSite.h"
#include "platform/ui/Types.h"

// "FTP Соединение": creates a location (an empty name) or edits a stored one (its name fixed).
namespace zavro::ftpsites {

// The name of the location saved, or nothing when the dialog was cancelled.
[[nodiscard]] std::optional<WString> editLocation(ui::WindowHandle owner,
                                                  const ftp::FtpLocation& location,
                                                  bool isNew) noexcept;

}  // namespace zavro::ftpsites
