#pragma once

#include "crypt/CipherExports.h"
#include "platform/ui/Types.h"

// The password dialogs: "Расшифровать файл(ы)" asks the password and whether to delete the
// encrypted files; "Зашифровать файл (ы)" asks it twice, whether to delete the originals, and
// shows the algorithm, with the settings a tap away. The encrypt dialog is laid out for the
// screen's orientation.
namespace zavro::crypt {

// On OK the password and the delete flag go into the record; true then.
bool askPassword(ZCryptPasswordRecord& record, bool encrypt, ui::WindowHandle owner) noexcept;

}  // namespace zavro::crypt
