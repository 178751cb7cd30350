#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// Where skins live and which folder of a skin a screen gets. A skin may come in two variants: the
// folder of its name and, for high-resolution screens, the folder of its name with "VGA"
// appended. Screens here change size while the panel runs, so the variant is chosen each time a
// skin is loaded and no folder is ever renamed or deleted.
namespace zavro::today {

// The device folder of the skins, ending in a backslash: "InstallDir" of
// "Software\Apps\Zavro Today Plugin" (default "\Program Files\Zavro") + "\TodaySkins\". Without
// a stored "InstallDir" and without skins there, the skins that came with the installation
// ("\Windows\TodaySkins\").
[[nodiscard]] WString skinsFolder();

// Whether a screen of that size takes the "VGA" variants (its short side is 480 or more).
[[nodiscard]] bool highResolution(ui::Size screen) noexcept;

// The device folder of a skin for a screen, ending in a backslash; nothing when neither variant
// exists.
[[nodiscard]] std::optional<WString> skinFolder(WStringView skinsFolder, WStringView skin,
                                                ui::Size screen);

// The skin names the options offer: every sub-folder, a "VGA" variant listed under its base name.
// Sorted without regard to case, each once.
[[nodiscard]] std::vector<WString> skinNames(WStringView skinsFolder);

// The host path of a device path, when it resolves.
[[nodiscard]] std::optional<std::filesystem::path> hostPathOf(WStringView devicePath);
// A device file's bytes, when it can be read.
[[nodiscard]] std::optional<std::string> readDeviceFile(WStringView devicePath);

}  // namespace zavro::today
