#pragma once

#include "platform/base/WString.h"

namespace zavro::support {

// Opens a link: "mailto:" addresses in the mail program, anything else in the browser. False when
// no program could be started.
bool openLink(WStringView target);

}  // namespace zavro::support
