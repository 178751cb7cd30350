#pragma once

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// "Поиск": a sheet that searches FTP folders for the patterns given and, on its "Дополнительно"
// page, the age, date and size tests, listing the files found with their folders; the search
// can be stopped at any time, and its hits handed to the owner window's list.
namespace zavro::ftpsites {

// Opens the search window over `owner`, starting in `startFolder` ("Location\folder") or, when
// empty, in the folder searched last.
void showSearch(ui::WindowHandle owner, WStringView startFolder) noexcept;

}  // namespace zavro::ftpsites
