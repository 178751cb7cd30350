#pragma once

#include <cstdint>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// The viewer's settings, stored under HKEY_LOCAL_MACHINE "Software\ZAVRO\FileViewer".
namespace zavro::viewer {

inline constexpr WStringView kSettingsKey = u"Software\\ZAVRO\\FileViewer";
inline constexpr std::size_t kMaxFontName = 32;

// What pictures larger than the window start as.
enum class ShrinkMode : std::uint32_t { FitToWindow = 0, OriginalSize = 1 };

struct ViewerSettings {
    WString fontName;
    // Font height as a logical font record gives it: negative for the character height.
    std::int32_t fontSize = 0;
    ShrinkMode startupShrinkMode = ShrinkMode::FitToWindow;
    bool wrap = false;
};

// The defaults come from the device: the system font's face (empty when it cannot be read,
// which means "Tahoma") and the width of a window border in pixels.
[[nodiscard]] ViewerSettings loadViewerSettings(WStringView systemFontFace, int borderWidth);
Result<void> saveViewerSettings(const ViewerSettings& settings);

}  // namespace zavro::viewer
