#pragma once

#include "AppDescriptor.h"
#include "platform/base/WString.h"

// The explorer's command line: "-registry" (the registry editor, optionally followed by a path),
// "-sysinfo", or a path: a folder, a ".zip", ".zxf" or ".reg" file, or any other file.
namespace zavro::explorer {

struct CommandLine {
    Mode mode = Mode::Explorer;
    bool sysInfo = false;
    WString argument;  // without its quotes; empty when none was given
};

[[nodiscard]] CommandLine parseCommandLine(WStringView line);

// A pair of enclosing double quotes removed; anything else, a lone quote included, is kept.
[[nodiscard]] WStringView stripQuotes(WStringView text) noexcept;

enum class ArgumentKind {
    None,
    Folder,         // handed to a running copy, or the start folder
    Archive,        // ".zip": as a folder
    Encrypted,      // ".zxf": decrypted, then the program ends
    RegistryFile,   // ".reg": imported, then the program ends
    OtherFile,      // its folder opens with the file selected
};

// What an argument is, by what the device has at that path and its extension.
[[nodiscard]] ArgumentKind classifyArgument(WStringView path);

// The folder part and the name part of a path ("\a\b.txt" gives "\a" and "b.txt"; a file at the
// root gives "\").
[[nodiscard]] std::pair<WString, WString> splitPath(WStringView path);

}  // namespace zavro::explorer
