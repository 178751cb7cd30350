#pragma once

#include <cstdint>

#include "core/Pidl.h"
#include "core/ShellFolder.h"
#include "core/ShellMalloc.h"

// The exports of NamespaceCore.dll that hand out items and texts.
extern "C" {

// Stores the shared allocator in *out; returns 1.
int ZShellGetMalloc(ZShellMalloc** out) noexcept;

// A full-path item for an existing file or folder (no wildcards): 0, or -1 with *out null.
int ZShellCreateFilePidl(const char16_t* path, Pidl** out) noexcept;

// The device root (0), the recycle bin (10) or the network folder (18): 0, or -1 with *out null.
int ZShellGetSpecialFolderLocation(ZWindowHandle owner, int id, Pidl** out) noexcept;

// Unloads the archive module and trims the recycle bins; always 0.
int ZShellDestroyModule(ZWindowHandle mainWindow) noexcept;

// The sentence for an error code (the platform's or the system's transfer codes 12004-12007),
// cut to the buffer; always 0.
int ZShellGetErrorString(std::uint32_t code, char16_t* buffer, std::uint32_t size) noexcept;
}

namespace zavro::core::special {
inline constexpr int DeviceRoot = 0;
inline constexpr int RecycleBin = 10;
inline constexpr int NetworkFolder = 18;
}  // namespace zavro::core::special
