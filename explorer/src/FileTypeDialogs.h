#pragma once

#include <optional>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The dialogs of the file types: open-with, run, and this program's own associations.
namespace zavro::explorer {

namespace dialog {
inline constexpr std::uint32_t OpenWith = 18102;
inline constexpr std::uint32_t Run = 18103;
inline constexpr std::uint32_t Associations = 18105;
}  // namespace dialog

namespace openwith {
inline constexpr int FileName = 1801;
inline constexpr int Programs = 1802;
inline constexpr int Browse = 1803;
inline constexpr int AlwaysUse = 1804;
}  // namespace openwith

namespace rundlg {
inline constexpr int File = 1811;
inline constexpr int Folder = 1812;
inline constexpr int Arguments = 1813;
inline constexpr int Browse = 1814;
}  // namespace rundlg

namespace assocdlg {
inline constexpr int Encrypted = 1831;
inline constexpr int Zip = 1832;
inline constexpr int Registry = 1833;
}  // namespace assocdlg

// Asks which program opens a file. The choice is remembered as a handler of the extension and,
// with "always use", becomes its association. The chosen program's path, or nothing.
[[nodiscard]] std::optional<WString> chooseProgram(ui::WindowHandle owner, WStringView file);

// Asks for a program with the file dialog ("*.exe" files), starting in a folder.
[[nodiscard]] std::optional<WString> browseForProgram(ui::WindowHandle owner,
                                                      WStringView initialFolder);

// The run dialog, filled from a selected file that is not a program (or empty).
void showRunDialog(ui::WindowHandle owner, WStringView selectedFile);

// The associations dialog: ".zxf", ".zip" and ".reg" with this program, each while its module
// is installed; written when it is closed with OK.
void editAssociations(ui::WindowHandle owner);

}  // namespace zavro::explorer
