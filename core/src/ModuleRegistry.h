#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/WString.h"

// Module registrations: one subkey per module under HKEY_LOCAL_MACHINE
// "Software\Zavro\Explorer\Modules".
namespace zavro::core {

inline constexpr WStringView kModulesKey = u"Software\\Zavro\\Explorer\\Modules";

// The "Library" of a registration ("ZIPShell", "Crypting"); nothing when it is missing or empty.
[[nodiscard]] std::optional<WString> registeredLibrary(WStringView registration);

}  // namespace zavro::core
