#pragma once

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The dialog "Предварительный просмотр": a skin's preview picture from the update server.
namespace zavro::installer {

// Shows the picture at the address (resolved against the server's base); an address that
// brings no picture shows an empty dialog.
void showPreview(ui::WindowHandle owner, WStringView address);

}  // namespace zavro::installer
