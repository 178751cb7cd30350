#pragma once

#include <optional>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The disconnect dialog of the network drives command: the connected shares, each as its folder
// and the share it shows; the chosen one is disconnected.
namespace zavro::core {

inline constexpr std::uint32_t kDisconnectTemplate = 4166;

namespace disconnectDialog {
inline constexpr int Drives = 4167;
}  // namespace disconnectDialog

// Shows the dialog modally and gives the device folder disconnected, or nothing when the user
// cancelled. A failure to disconnect is reported (4376) and the dialog stays.
[[nodiscard]] std::optional<WString> showDisconnectDialog(ui::WindowHandle owner);

}  // namespace zavro::core
