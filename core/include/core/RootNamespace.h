#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ShellFolder.h"
#include "core/ShellMalloc.h"
#include "platform/sys/Library.h"

// The root namespace: the device root, the network folder, the recycle bin, then one root per
// visible, active module registered under HKEY_LOCAL_MACHINE "Software\Zavro\Explorer\Modules",
// in the order the registry enumerates them.
namespace zavro::core {

struct RootRecord {
    // Declared first so that it goes last: the item's folder lives in the library.
    std::optional<sys::Library> library;  // the module's library; none for the core's own roots
    ItemPtr item;
    std::uint16_t type = 0;  // the namespace type: 0x10, 0x810, or the module's "PidlTypeMask"
    bool detailedViewOnly = false;
    bool ownedByCore = false;  // the device root: teardown calls the core's ZShellDestroyModule
};

enum class RootMode {
    Normal,
    // Only the registry module (type 0x20), whether active or not; it must be the one root.
    SingleModule,
};

// Builds the roots. In single-module mode the result is empty unless exactly the registry module
// could be loaded.
[[nodiscard]] std::vector<RootRecord> buildRootNamespace(RootMode mode);

// Releases a root: its item, the module's ZShellDestroyModule (or the core's for the device root)
// with the main window, then the library.
void tearDownRoot(RootRecord& record, ZWindowHandle mainWindow) noexcept;

}  // namespace zavro::core
