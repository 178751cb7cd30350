#pragma once

#include <filesystem>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

namespace zavro::cli {

// A host path made absolute from the working folder and canonical as far as it exists.
[[nodiscard]] Result<std::filesystem::path> canonicalHostPath(std::string_view hostPath);

// The device path that shows a host path: through the device's mounts (the mount with the
// longest matching host folder wins) or, for the engines' commands, which work on any host
// path, through a mount of the path's folder made for this run only.
[[nodiscard]] Result<WString> devicePathOf(std::string_view hostPath);

// The host path that a device path stands for.
[[nodiscard]] std::filesystem::path hostPathOf(WStringView devicePath);

}  // namespace zavro::cli
