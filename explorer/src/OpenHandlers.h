#pragma once

#include <vector>

#include "platform/base/WString.h"

// The programs that can open a file: its association, the handlers remembered per extension
// under "Software\Zavro\Explorer\OpenHandlers", and every program the Start menu names.
namespace zavro::explorer {

inline constexpr std::size_t kMaxHandlerName = 63;

struct ProgramEntry {
    WString path;
    WString name;  // the shortcut's or program's file name without its extension
};

// The file name of a path without its extension.
[[nodiscard]] WString programDisplayName(WStringView path);

// The extension of a file name, without its dot (empty when it has none).
[[nodiscard]] WStringView fileExtension(WStringView path);

// Remembers a handler of an extension. A file without an extension has no subkey of its own,
// and a name or path too long to store whole is refused.
bool addOpenHandler(WStringView extension, WStringView name, WStringView program);

// The association's program first, then the remembered handlers whose programs exist.
[[nodiscard]] std::vector<ProgramEntry> recommendedHandlers(WStringView extension);

// The programs of the Start menu's and the Programs folder's shortcuts, sorted by name, without
// the system's own tools.
[[nodiscard]] std::vector<ProgramEntry> allPrograms();

// The programs not among the recommended ones; a program that is the first recommended one
// gives it the shortcut's name. The first recommended one is remembered as a handler.
[[nodiscard]] std::vector<ProgramEntry> otherPrograms(WStringView extension,
                                                      std::vector<ProgramEntry>& recommended);

}  // namespace zavro::explorer
