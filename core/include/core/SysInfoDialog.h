#pragma once

#include "core/ShellFolder.h"

extern "C" {
// The system information sheet (memory and storage; the batteries where the machine has any),
// modal: 1 when it was closed with OK, else 0.
int ZShellGetSysInfoDialog(ZWindowHandle owner) noexcept;
}
