#pragma once

#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The setup file of a package ("_setup.xml"): a provisioning document in the CAB Provisioning
// Format, read as written. Folders and values keep their "%CE1%"-style macros; CabInstall
// expands and checks them.
namespace zavro::installer {

inline constexpr std::string_view kSetupFileName = "_setup.xml";

// One file to put on the device: the folder's characteristic, the file's and its "Extract"
// "Source" (the file's name inside the cabinet).
struct CabSetupFile {
    WString folder;
    WString name;
    WString source;
};

// A shortcut file to make: its folder's characteristic, its name and its "Shortcut" "Source"
// (the target, usually "%InstallDir%\program.exe").
struct CabSetupShortcut {
    WString folder;
    WString name;
    WString target;
};

struct CabSetupValue {
    WString name;
    WString value;
    WString dataType;  // "string" when not given, "integer", "binary", "multiplestring", ...
};

// A key of the "Registry" characteristic ("HKLM\Software\..."), and the values set in it.
struct CabSetupKey {
    WString path;
    std::vector<CabSetupValue> values;
};

struct CabSetup {
    WString appName;
    WString installDir;
    std::vector<WString> folders;  // "MakeDir" folders, in order of appearance
    std::vector<CabSetupFile> files;
    std::vector<CabSetupShortcut> shortcuts;
    std::vector<CabSetupKey> keys;
};

// Reads a setup file. Fails with err::InvalidData when it is not well-formed XML, its root is not
// "wap-provisioningdoc", it nests deeper or holds more entries than any package needs, or a file
// or shortcut lacks its source.
[[nodiscard]] Result<CabSetup> parseCabSetup(std::string_view xml);

}  // namespace zavro::installer
