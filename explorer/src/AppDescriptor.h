#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// What tells the two faces of the program apart: the file manager and the registry editor.
namespace zavro::explorer {

enum class Mode { Explorer, RegistryEditor };

struct AppDescriptor {
    Mode mode;
    WStringView className;
    WStringView settingsKey;  // under HKEY_LOCAL_MACHINE
    int modeCode;             // -1 every module, 2 the registry module only
    std::uint32_t titleId;
    std::uint32_t listMenuId;
    std::uint32_t menuBarId;
};

[[nodiscard]] const AppDescriptor& descriptorFor(Mode mode) noexcept;

// The key "Version" and "Language" are written to whatever the mode.
inline constexpr WStringView kProductKey = u"Software\\Zavro\\Explorer";

}  // namespace zavro::explorer
