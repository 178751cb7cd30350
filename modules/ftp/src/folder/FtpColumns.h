#pragma once

#include "core/ColumnProvider.h"

// The columns of FTP folders: name, size, time and type, with their sort texts.
namespace zavro::ftpsites {

[[nodiscard]] ZShellColumnProvider& ftpColumns() noexcept;

}  // namespace zavro::ftpsites
