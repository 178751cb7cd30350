#pragma once

#include <optional>

#include "platform/base/WString.h"

// The extensions' associations under HKEY_CLASSES_ROOT: ".ext" names an identifier whose key
// holds the description, "DefaultIcon" and "Shell\Open\Command".
namespace zavro::explorer {

// Program paths longer than this are refused rather than cut: a cut path can name another
// program.
inline constexpr std::size_t kMaxProgramPath = 259;

enum class AssociationForm {
    Plain,   // "<ext>file", written over whatever was there
    Backup,  // "Zavro_<ext>file", the previous owner kept in "ZavroPVBackup"
};

struct Association {
    WStringView extension;  // with or without its dot
    WStringView program;    // device path of the program
    AssociationForm form = AssociationForm::Plain;
    WStringView description;  // empty: the extension in capitals and " File"
    int icon = 0;
};

// Writes an association; nothing is written (false) for a program that is a folder, is missing
// while given as a device path, does not end in "exe" or is too long.
bool writeAssociation(const Association& association);

// The program of an extension's open command; a bare name found in \Windows is taken from there.
[[nodiscard]] std::optional<WString> associatedProgram(WStringView extension);

// Gives an extension back to the owner it had before the backup form took it (the association
// is removed when there was none).
bool restoreAssociation(WStringView extension);

// Associates ".zxf", ".zip" and ".reg" with this program when they have no association, or when
// theirs is an earlier copy of this program.
void registerOwnAssociations(WStringView program);

}  // namespace zavro::explorer
