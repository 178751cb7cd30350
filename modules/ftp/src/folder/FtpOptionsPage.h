#pragma once

#include "core/PropertyPages.h"
#include "ftp/FtpOptions.h"
#include "platform/ui/Types.h"

// "Параметры FTP": the three transfer options as lists, the explorer's options page (object id 4)
// and the option part of "Загрузить в...".
namespace zavro::ftpsites {

[[nodiscard]] ZShellPageProvider& ftpOptionsPage() noexcept;

// Fills the three lists of a page or dialog and shows the options in them.
void showOptionLists(ui::WindowHandle dialog, const ftp::FtpOptions& options);
// The options the three lists show.
[[nodiscard]] ftp::FtpOptions chosenOptions(ui::WindowHandle dialog);

}  // namespace zavro::ftpsites
