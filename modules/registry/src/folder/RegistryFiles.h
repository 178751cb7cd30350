#pragma once

#include <span>

#include "core/Pidl.h"
#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// .reg files from the window: export of the selected keys to a file chosen in the save dialog,
// import of a file chosen in the open dialog or opened from the explorer, with their reports.
namespace zavro::registryfolders {

// Exports the keys among the items (the root stands for the four root keys; values are left
// out) with a Cancel window; a failure is shown. False when nothing was written.
bool exportSelection(ui::WindowHandle owner, std::span<Pidl* const> items);

// Asks for a .reg file with the open dialog and imports it. False when nothing was imported.
bool importWithDialog(ui::WindowHandle owner);

// Imports a file and tells how it went. False when the import failed.
bool importAndReport(ui::WindowHandle owner, WStringView devicePath);

}  // namespace zavro::registryfolders
