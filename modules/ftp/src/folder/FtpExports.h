#pragma once

#include "core/Pidl.h"

// The exports of FtpSites.dll, as the core and the installer call them.
extern "C" {

// Writes (install non-zero) or removes the module's registration "My FTP Locations" under the
// modules key: 0, or -1 on failure or a null path.
int ZShellInstall(const char16_t* modulesPath, int install) noexcept;

// A new "My FTP Locations" root item in *out: 0, or -1 when it cannot be made.
int ZShellGetRoot(Pidl** out) noexcept;
int ZShellGetMyFtpRoot(Pidl** out) noexcept;
}
