#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The icons and type names of items that are no files on disk (archive entries, FTP entries),
// asked of the shell by name and attributes alone. Folders and a few common extensions are asked
// once per process; every program shares the generic program icon, not one of its own resources.
namespace zavro::core {

struct NameIcon {
    std::uint16_t icon = 1;
    WString typeName;
};

[[nodiscard]] NameIcon resolveNameIcon(WStringView name, std::uint32_t attributes);

}  // namespace zavro::core
