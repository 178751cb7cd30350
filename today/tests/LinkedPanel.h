#pragma once

#include "ItemExports.h"
#include "OptionsDialog.h"
#include "platform/sys/Library.h"

// For tests and benchmarks: the item's code is linked into the program, and the home screen finds
// it under the library's name by the same ordinals as in HomePanel.dll.
namespace zavro::today {

inline void registerLinkedPanel() {
    static const sys::BuiltinExport kExports[] = {
        {"ZShellTodayInitializeItem", kInitializeItemOrdinal,
         reinterpret_cast<void*>(&initializeItem)},
        {"ZShellTodayOptionsDialogProc", kOptionsProcOrdinal,
         reinterpret_cast<void*>(&optionsDialogProc)},
    };
    sys::registerBuiltinLibrary(u"HomePanel.dll", kExports);
}

}  // namespace zavro::today
