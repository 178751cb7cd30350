#pragma once

#include <cstdint>

#include "platform/base/WString.h"
#include "platform/ui/Screen.h"

// The explorer's stored preferences: four records mirrored to subkeys of the mode's settings key.
// Loading resets a record to its defaults and then reads what is stored; a DWORD counts only when
// exactly 4 bytes are stored. Saving writes every value.
namespace zavro::explorer {

// The values that exist once per orientation: the portrait names, and the landscape names with a
// leading "L".
struct ViewOptions {
    float splitterPos = 0.5f;
    std::uint32_t autoArrange = 0;
    std::uint32_t fullRowSelect = 1;
    std::uint32_t showTree = 0;
    std::uint32_t showDirLine = 1;
    std::uint32_t hideHeader = 1;
    std::uint32_t secondToolbar = 1;
    std::uint32_t horizontalSplit = 0;  // 1 by default in landscape
    std::uint32_t columnStyle = 0;      // 0..3: details, small icons, large icons, list

    [[nodiscard]] static ViewOptions defaults(ui::Orientation orientation) noexcept;
    friend bool operator==(const ViewOptions&, const ViewOptions&) = default;
};

struct Options {
    std::uint32_t internalZip = 1;
    std::uint32_t tapAction = 0;
    std::uint32_t useOpenDoc = 0;
    std::uint32_t dblClickMode = 0;
    std::uint32_t irdaViaObex = 1;
    std::uint32_t rememberPath = 1;
    std::uint32_t hideFileExt = 1;
    std::uint32_t sendToWillCopy = 1;
    WString openFolder = u"\\";
    std::uint32_t foldWithZavro = 1;
    std::uint32_t useInternalViewer = 1;
    WString extViewer;
    std::uint32_t explFolderIcons = 0;
    std::uint32_t clearType = 0;
    std::uint32_t boldFont = 0;
    std::uint32_t fontSize = 1;
    std::uint32_t showFolders = 1;
    ViewOptions view;  // of the orientation the record was loaded or switched for

    [[nodiscard]] static Options defaults(ui::Orientation orientation);
    friend bool operator==(const Options&, const Options&) = default;
};

struct FileConfirm {
    std::uint32_t delNonEmptyFolder = 1;
    std::uint32_t overwriteFiles = 1;
    std::uint32_t delOwrRoFiles = 1;
    std::uint32_t deleteFiles = 1;
    friend bool operator==(const FileConfirm&, const FileConfirm&) = default;
};

struct FileFilter {
    std::uint32_t hideSystem = 1;
    std::uint32_t hideRom = 0;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The split fraction as stored: NaN, infinities and values outside [0, 1] give 0.5.
[[nodiscard]] float sanePosition(float stored) noexcept;

// The records under a settings key ("Software\ZAVRO\Explorer\"; trailing backslashes dropped).
[[nodiscard]] Options loadOptions(WStringView settingsKey, ui::Orientation orientation);
void saveOptions(WStringView settingsKey, const Options& options, ui::Orientation orientation);
[[nodiscard]] ViewOptions loadViewOptions(WStringView settingsKey, ui::Orientation orientation);
void saveViewOptions(WStringView settingsKey, const ViewOptions& view, ui::Orientation orientation);
[[nodiscard]] FileConfirm loadFileConfirm(WStringView settingsKey);
void saveFileConfirm(WStringView settingsKey, const FileConfirm& confirm);
[[nodiscard]] FileFilter loadFileFilter(WStringView settingsKey);
void saveFileFilter(WStringView settingsKey, const FileFilter& filter);

// The subkey path below a settings key.
[[nodiscard]] WString settingsPath(WStringView settingsKey, WStringView subkey);

}  // namespace zavro::explorer
