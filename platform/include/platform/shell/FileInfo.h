#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/base/WString.h"

// What the shell knows about a file from its name and attributes alone (the file is not opened):
// its icon in the system image list and its type name. Type names come from the freedesktop
// shared MIME database; a name the database does not know is an "Unknown Type".
namespace zavro::shellinfo {

// The system image list's icons, in strip order.
namespace sysicon {
inline constexpr int File = 0;
inline constexpr int Folder = 1;
inline constexpr int OpenFolder = 2;
inline constexpr int Text = 3;
inline constexpr int Image = 4;
inline constexpr int Audio = 5;
inline constexpr int Video = 6;
inline constexpr int Archive = 7;
inline constexpr int Program = 8;
inline constexpr int Document = 9;
inline constexpr int Spreadsheet = 10;
inline constexpr int Presentation = 11;
inline constexpr int Pdf = 12;
inline constexpr int Web = 13;
inline constexpr int StorageCard = 14;
inline constexpr int Encrypted = 15;
inline constexpr int Count = 16;
}  // namespace sysicon

struct FileInfo {
    int iconIndex = sysicon::File;
    WString typeName;
};


// The icon and type name of a device path with the given attributes.
[[nodiscard]] FileInfo fileInfo(WStringView path, std::uint32_t attributes);

}  // namespace zavro::shellinfo
