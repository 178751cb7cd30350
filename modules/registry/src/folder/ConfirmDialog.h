#pragma once

#include "core/FileOperations.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

namespace zavro::registryfolders {

// The registry's own question before it overwrites or deletes: its message, and the buttons
// to go on, go on for all, skip, skip all, or cancel the command.
[[nodiscard]] core::Answer askConfirmation(ui::WindowHandle owner, bool deleting,
                                           WStringView message) noexcept;

}  // namespace zavro::registryfolders
