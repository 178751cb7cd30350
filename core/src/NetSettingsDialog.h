#pragma once

#include "platform/ui/Types.h"

// The scan settings dialog: the subnets the neighbourhood scan goes through, typed by hand, or
// detected from the adapters when "AutoDetect" is checked. OK saves them.
namespace zavro::core {

inline constexpr std::uint32_t kNetSettingsTemplate = 4170;

namespace netSettings {
inline constexpr int Subnets = 4171;
inline constexpr int Address = 4172;
inline constexpr int Mask = 4173;
inline constexpr int Add = 4175;
inline constexpr int Remove = 4176;
inline constexpr int AutoDetect = 4178;
}  // namespace netSettings

// Shows the dialog modally; true when it was closed with OK (and the settings saved).
bool showNetSettingsDialog(ui::WindowHandle owner);

}  // namespace zavro::core
