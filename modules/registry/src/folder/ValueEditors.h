#pragma once

#include "RegistryItem.h"
#include "platform/ui/Types.h"

// The dialogs that modify a value or make a new one: string, DWORD and multi-string. Each
// returns whether something was written.
namespace zavro::registryfolders {

enum class ValueKind { String, Dword, MultiString };

// The value's own dialog, its name shown and fixed; asks first when `promptModify`. Values the
// dialogs cannot show whole (binary data, unknown types, text longer than the field) are left
// alone, with a message for the too long ones.
bool modifyValue(ui::WindowHandle owner, const RegistryItem& value, bool promptModify) noexcept;

// A new value of a kind in a key, named in the dialog.
bool newValue(ui::WindowHandle owner, const registry::Key& key, ValueKind kind) noexcept;

}  // namespace zavro::registryfolders
