#pragma once

#include <cstdint>

// The open dialog's view, kept in "Software\ZAVRO\Shell\OpenDlg": read when the dialog opens and
// written when it closes.
namespace zavro::core {

struct OpenDialogSettings {
    std::uint32_t hideHeader = 1;
    std::uint32_t showFolders = 0;
    std::uint32_t smallFont = 0;
    std::uint32_t sortColumn = 0;
    std::uint32_t showHiddenFiles = 0;
    std::uint32_t showFileExt = 0;
    std::uint32_t columnStyle = 0;
    std::uint32_t showAllFolders = 0;

    // Defaults, then what is stored; "ShowAllFolders" only when `withAllFolders`.
    [[nodiscard]] static OpenDialogSettings load(bool withAllFolders);
    void save(bool withAllFolders) const;
};

}  // namespace zavro::core
