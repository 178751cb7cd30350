#pragma once

#include <cstdint>

#include "core/ShellFolder.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

// The core's open, save and browse-for-folder dialogs. They take the platform's open-file-name
// record, field for field in its order (pointer fields are pointer-sized here), show the device
// with the core's list, tree and folder bar, and keep the open dialog's view in the registry.
struct ZOpenFileName {
    std::uint32_t structSize = sizeof(ZOpenFileName);
    ZWindowHandle owner{};
    // The module whose template `templateName` names; replaced by the core's own when no template
    // is named.
    const zavro::res::ResourceModule* instance = nullptr;
    // Pairs of strings (display text, patterns separated by ";"), ended by an empty string.
    const char16_t* filter = nullptr;
    char16_t* customFilter = nullptr;
    std::uint32_t maxCustomFilter = 0;
    std::uint32_t filterIndex = 0;  // 1-based; 0 takes the first type
    char16_t* file = nullptr;
    std::uint32_t maxFile = 0;  // characters; 0 on return when the answer did not fit
    char16_t* fileTitle = nullptr;
    std::uint32_t maxFileTitle = 0;
    const char16_t* initialDir = nullptr;
    const char16_t* title = nullptr;
    std::uint32_t flags = 0;
    std::uint16_t fileOffset = 0;
    std::uint16_t fileExtension = 0;
    const char16_t* defaultExtension = nullptr;
    // The hook's data; on return from the open dialog the number of files chosen. With the browse
    // flag ExtensionTable, the tree's extension table.
    std::intptr_t customData = 0;
    zavro::ui::DialogProc hook = nullptr;
    std::uintptr_t templateName = 0;  // a template id of `instance`, or 0
};

// WM_NOTIFY record the owner receives from the dialogs.
struct ZOpenFileNotify {
    zavro::ui::NotifyHeader header;
    ZOpenFileName* record = nullptr;
    const char16_t* file = nullptr;  // the folder for FolderChange, else null
};

extern "C" {
// 1 when the user chose files (written to the record's file buffer), else 0.
int ZShellGetOpenFileName(ZOpenFileName* record) noexcept;
// 1 when the user chose a name, else 0.
int ZShellGetSaveFileName(ZOpenFileName* record) noexcept;
// 1 when the user chose a folder (its path in the file buffer); the check box's state goes in and
// out through `checked` (may be null).
int ZShellBrowseForFolder(ZOpenFileName* record, int* checked) noexcept;
}

namespace zavro::core::fileDialog {

namespace flag {
inline constexpr std::uint32_t OverwritePrompt = 0x2;
inline constexpr std::uint32_t EnableHook = 0x20;
inline constexpr std::uint32_t AllowMultiSelect = 0x200;
inline constexpr std::uint32_t NoNetwork = 0x20000;  // browse
inline constexpr std::uint32_t RenameMove = 0x200000;
inline constexpr std::uint32_t ArchivesAsFolders = 0x1000000;  // browse
inline constexpr std::uint32_t ExtensionTable = 0x2000000;     // browse
inline constexpr std::uint32_t ShowHidden = 0x10000000;
inline constexpr std::uint32_t KeepLayout = 0x20000000;
inline constexpr std::uint32_t NoMenuBar = 0x40000000;
inline constexpr std::uint32_t SubfolderBox = 0x80000000;  // browse
}  // namespace flag

// Notification codes to the owner.
namespace notify {
inline constexpr std::uint32_t InitDone = static_cast<std::uint32_t>(-601);
inline constexpr std::uint32_t SelChange = static_cast<std::uint32_t>(-602);
inline constexpr std::uint32_t FolderChange = static_cast<std::uint32_t>(-603);
inline constexpr std::uint32_t Help = static_cast<std::uint32_t>(-605);
inline constexpr std::uint32_t FileOk = static_cast<std::uint32_t>(-606);
inline constexpr std::uint32_t TypeChange = static_cast<std::uint32_t>(-607);
}  // namespace notify

// Templates and their controls.
inline constexpr std::uint32_t kOpenTemplate = 230;
inline constexpr std::uint32_t kSaveTemplate = 220;
inline constexpr std::uint32_t kRenameMoveTemplate = 237;
inline constexpr std::uint32_t kBrowseTemplate = 240;
namespace control {
inline constexpr int Heading = 700;
inline constexpr int SaveName = 221;
inline constexpr int SaveNameLabel = 225;
inline constexpr int SaveFolderBar = 222;
inline constexpr int SaveTypes = 223;
inline constexpr int SaveLocations = 224;
inline constexpr int OpenList = 231;
inline constexpr int OpenFolderBar = 232;
inline constexpr int OpenAll = 233;
inline constexpr int OpenTypes = 234;
inline constexpr int BrowseTree = 242;
inline constexpr int BrowseSubfolders = 243;
}  // namespace control

// The browse-for-folder dialog for a dialog's folder field: it starts in the field's folder and
// writes the folder chosen back into the field. True when one was chosen.
bool browseIntoField(ui::WindowHandle dialog, int field) noexcept;

}  // namespace zavro::core::fileDialog
