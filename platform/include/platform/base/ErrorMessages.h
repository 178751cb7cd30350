#pragma once

#include <optional>

#include "platform/base/ErrorCodes.h"
#include "platform/base/WString.h"

namespace zavro {

// The platform's own message text for an error number, as its system message table words it;
// nothing for a number the table does not hold.
[[nodiscard]] std::optional<WString> systemErrorMessage(ErrorCode code);

}  // namespace zavro
