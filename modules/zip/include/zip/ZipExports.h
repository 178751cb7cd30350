#pragma once

#include "core/ShellFolder.h"

// The exports of ArchiveFolders.dll, as the core and the installer call them.
extern "C" {

// Writes (install non-zero) or removes the module's registration "ZIPShell" under the modules
// key: 0, or -1 on failure or a null path.
int ZShellInstall(const char16_t* modulesPath, int install) noexcept;

// The module's folder, which handles every zip item.
ZShellFolder* ZShellGetZipFolder() noexcept;

// Stores the address of the module's extension list (".zip") in *out; 0.
int ZShellGetZipExtensions(const char16_t* const** out) noexcept;

// Forgets every archive (their listings and passwords); 0.
int ZShellDestroyModule(ZWindowHandle mainWindow) noexcept;
}
