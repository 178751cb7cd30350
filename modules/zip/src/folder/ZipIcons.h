#pragma once

#include <cstdint>

#include "platform/base/WString.h"

// The icons and type names of entries, asked of the shell by name and attributes alone (an entry
// is no file on disk). Folders and a few common extensions are asked once per process; every
// program shares the generic program icon, not one of its own resources.
namespace zavro::zip {

struct EntryIcon {
    std::uint16_t icon = 1;
    WString typeName;
};

[[nodiscard]] EntryIcon resolveEntryIcon(WStringView name, std::uint32_t attributes);

}  // namespace zavro::zip
