#pragma once

#include <cstdint>

#include "FileConfirmation.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

namespace zavro::explorer {

// Asks before a delete (`path`) or an overwrite of `path` by `source`, with the five answers.
[[nodiscard]] ConfirmChoice askFileConfirmation(ui::WindowHandle owner, std::uint32_t kind,
                                                WStringView path, WStringView source);

}  // namespace zavro::explorer
