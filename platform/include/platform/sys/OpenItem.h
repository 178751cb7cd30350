#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Process.h"

// Opening an item with a verb, as the device's shell does: a program starts, a shortcut is
// followed, a document goes to the program its extension's association names under
// HKEY_CLASSES_ROOT (".ext" → identifier → "Shell\<verb>\Command"), and a document the device
// has no association for goes to the desktop's default application (xdg-open, found on PATH).
//
// Every file on a card or under \Home may be executable, so only programs installed under
// \Windows and \Program Files start; any other program fails with err::AccessDenied.
namespace zavro::sys {

inline constexpr WStringView kVerbOpen = u"Open";
inline constexpr WStringView kVerbOpenDoc = u"OpenDoc";

// Whether a program (a device path, or a bare name of \Windows) is installed where programs
// may start from.
[[nodiscard]] bool isInstalledProgram(WStringView program);

// The program and arguments of an association's command line for a file. Every "%1" stands for
// the file inside the argument that holds it, so a file with blanks or quotes stays one
// argument; a command without "%1" gets the file as its last argument.
[[nodiscard]] std::vector<WString> commandArguments(WStringView commandLine, WStringView file);

// The command line stored for a verb of an extension ("txt" or ".txt"); a verb the
// association lacks falls back to "Open".
[[nodiscard]] std::optional<WString> associationCommand(WStringView extension, WStringView verb);

// Starts an installed program with its arguments.
[[nodiscard]] Result<Process> startInstalledProgram(WStringView program,
                                                    std::span<const WString> args);

// Opens a file in the desktop's default application.
[[nodiscard]] Result<Process> openInDesktop(WStringView path);

// Opens a device file with a verb (see above). Fails with err::FileNotFound for a missing file
// or program and err::AccessDenied for a program outside the install folders.
[[nodiscard]] Result<Process> openItem(WStringView path, WStringView verb = kVerbOpen);

}  // namespace zavro::sys
