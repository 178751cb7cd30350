#pragma once

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The viewer's command line (one string) and the actions that end before any window exists.
namespace zavro::viewer {

enum class CommandAction { None, Register, Unregister, View, ViewThenDelete };

struct Command {
    CommandAction action = CommandAction::None;
    WString argument;  // the registry key or the file
};

// "-I key", "-U key", "-T file" (either case of the letter) or a file; blanks after the switch
// are skipped and a name in double quotes loses them.
[[nodiscard]] Command parseCommandLine(WStringView commandLine);

// Under HKEY_LOCAL_MACHINE `key`: subkey "Viewer" with "Library" = the program and "Visible" = 0.
Result<void> registerViewer(WStringView key, WStringView programPath);
Result<void> unregisterViewer(WStringView key);

// After viewing with -T: clears a read-only attribute and deletes the file; when it lay in a
// folder of the archive module's temporary extractions and that folder is now empty, removes
// the folder as well.
Result<void> deleteViewedFile(WStringView path);

}  // namespace zavro::viewer
