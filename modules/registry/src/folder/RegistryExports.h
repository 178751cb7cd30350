#pragma once

#include "core/Pidl.h"
#include "core/ShellFolder.h"

// The exports of RegistryFolders.dll, as the core and the installer call them.
extern "C" {

// Writes (install non-zero) or removes the module's registration "My Registry" under the
// modules key: 0, or -1 on failure or a null path.
int ZShellInstall(const char16_t* modulesPath, int install) noexcept;

// A new "My Registry" root item in *out: 0, or -1 when it cannot be made.
int ZShellGetRoot(Pidl** out) noexcept;
int ZShellGetMyRegistryRoot(Pidl** out) noexcept;

// Imports a .reg file (a device path) into the device's registry after asking the user, and
// reports how it went: 0 when imported or declined, -1 on failure.
int ZShellImportRegistryFile(ZWindowHandle owner, const char16_t* path) noexcept;
}
