#pragma once

#include <optional>

#include "platform/base/WString.h"
#include "platform/registry/Key.h"
#include "platform/ui/Types.h"

// "Создать Раздел": a new key in a key, named in the dialog.
namespace zavro::registryfolders {

// The name of the key made; nothing when none was (an empty name, Cancel, or an error shown).
// A name with "\" is refused in the dialog: it would make a key below a new one.
[[nodiscard]] std::optional<WString> newKey(ui::WindowHandle owner,
                                            const registry::Key& parent) noexcept;

}  // namespace zavro::registryfolders
