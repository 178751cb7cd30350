#pragma once

#include <span>

#include "platform/base/WString.h"
#include "platform/ui/Types.h"

// The properties of one or several files and folders: name, location, type, size, times and the
// attributes, which can be changed where the file system allows it.
namespace zavro::core {

inline constexpr std::uint32_t kPropertiesTemplate = 4220;

namespace properties {
inline constexpr int Name = 4221;
inline constexpr int Location = 4222;
inline constexpr int Size = 4223;
inline constexpr int Created = 4224;
inline constexpr int Modified = 4225;
inline constexpr int ReadOnly = 4226;
inline constexpr int Hidden = 4227;
inline constexpr int Archive = 4228;
inline constexpr int System = 4229;
inline constexpr int Type = 4230;
}  // namespace properties

// Shows the dialog modally; OK writes the attributes that were changed.
void showPropertiesDialog(ui::WindowHandle owner, std::span<const WString> paths);

}  // namespace zavro::core
