#pragma once

#include <span>

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Process.h"

// Starting a device program by name or device path with a command line, as the system does.
// A bare name is a program of \Windows. The platform's own programs that have a desktop
// counterpart start that instead: "iexplore.exe" opens its argument with xdg-open, the mail
// programs "TMail.exe" and "PMail.exe" write a message with xdg-email, and the help viewer
// "PegHelp.exe" opens "file:<device path>#<topic>" as a file URL with xdg-open.
namespace zavro::sys {

[[nodiscard]] Result<Process> startProgram(WStringView program, WStringView commandLine);
// The same with the arguments as they are, each one argument of the program however it reads.
[[nodiscard]] Result<Process> startProgram(WStringView program, std::span<const WString> args);

// The desktop's mail program (xdg-email) writing a new message with the files at these device
// paths attached. err::FileNotFound when a path does not resolve to a file.
[[nodiscard]] Result<Process> startMailWithAttachments(std::span<const WString> devicePaths);

}  // namespace zavro::sys
