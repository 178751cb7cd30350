#pragma once

#include <cstdint>
#include <span>

#include "core/Pidl.h"

namespace zavro::core {

// GetCapabilities of the file system: narrows the requested mask for every item.
[[nodiscard]] std::uint32_t fileCapabilities(std::span<const Pidl* const> items,
                                             std::uint32_t mask);

// Whether a folder holds a subfolder or (with the archive module installed) a zip file.
[[nodiscard]] bool hasSubfolders(WStringView folderPath);

}  // namespace zavro::core
