#pragma once

#include <optional>

#include "platform/base/WString.h"

namespace zavro::support {

// Special folder ids of the platform.
namespace folder {
inline constexpr int Programs = 2;
inline constexpr int Personal = 5;
inline constexpr int Favorites = 6;
inline constexpr int Startup = 7;
inline constexpr int StartMenu = 11;
inline constexpr int Network = 18;
}  // namespace folder

// The device path of a special folder, or nothing for an id the device has no folder for.
[[nodiscard]] std::optional<WString> getSpecialFolderPath(int id);

// The network folder: "\Network", or the localised name of the system's language when a folder
// of that name exists. Computed once.
[[nodiscard]] const WString& networkFolderPath();

// The same, computed afresh (exposed for tests).
[[nodiscard]] WString computeNetworkFolderPath();

}  // namespace zavro::support
