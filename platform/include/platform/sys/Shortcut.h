#pragma once

#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The device's shortcut files (".lnk"): the length of the command as decimal digits, "#", and
// the command in the ANSI code page: a target, quoted when it has blanks, and its arguments.
namespace zavro::sys {

struct Shortcut {
    WString target;  // a device path, or a bare program name of \Windows
    std::vector<WString> arguments;
};

// A shortcut's bytes; anything but a number, "#" and a non-empty target fails with
// err::BadFormat. A count longer than the text takes the text as it is.
[[nodiscard]] Result<Shortcut> parseShortcut(std::string_view bytes);

// Reads a shortcut file of the device (at most a few kilobytes are read).
[[nodiscard]] Result<Shortcut> readShortcut(WStringView path);

// Writes (or rewrites) a shortcut file of the device to a target without arguments.
[[nodiscard]] Result<void> writeShortcut(WStringView path, WStringView target);

}  // namespace zavro::sys
