#pragma once

#include "RegistryItem.h"
#include "platform/ui/Types.h"

// The dialogs that modify a value or make a new one: string, DWORD, multi-string and binary.
// Each returns whether something was written.
namespace zavro::registryfolders {

enum class ValueKind { String, Dword, MultiString, Binary };

// The value's own dialog, its name shown and fixed; asks first when `promptModify`. Binary data
// and types of their own open in the binary editor and keep their type. Values the dialogs
// cannot show whole (text longer than the field, data past the binary editor's 4096 bytes) are
// left alone, with a message.
bool modifyValue(ui::WindowHandle owner, const RegistryItem& value, bool promptModify) noexcept;

// A new value of a kind in a key, named in the dialog.
bool newValue(ui::WindowHandle owner, const registry::Key& key, ValueKind kind) noexcept;

}  // namespace zavro::registryfolders
