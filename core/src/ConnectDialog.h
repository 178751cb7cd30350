#pragma once

#include <optional>

#include "NetScanner.h"
#include "platform/ui/Types.h"

// The connect dialog of the network drives command: the computers of the local networks as the
// neighbourhood scan finds them with their shares, a path field (\\COMPUTER or
// \\COMPUTER\share) and the scan settings. Connecting hands the path to the redirector.
namespace zavro::core {

inline constexpr std::uint32_t kConnectTemplate = 4160;

namespace connectDialog {
inline constexpr int Computers = 4161;
inline constexpr int NoComputers = 4162;
inline constexpr int Path = 4163;
inline constexpr int Settings = 4164;
}  // namespace connectDialog

// Shows the dialog modally. The scan's options say where its queries go. Gives the device folder
// of the share connected, or nothing when the user cancelled.
[[nodiscard]] std::optional<WString> showConnectDialog(ui::WindowHandle owner,
                                                       const netscan::ScanOptions& options);

}  // namespace zavro::core
