#pragma once

#include <filesystem>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/base/WString.h"

// Host paths as people type them, turned into the device paths the system works with.
namespace zavro::fs {

// A host path made absolute from the working folder and canonical as far as it exists. A
// "file://" URI gives its (percent-decoded) path, and a leading "~/" the user's home.
[[nodiscard]] Result<std::filesystem::path> canonicalHostPath(std::string_view hostPath);

// The device path that shows a host path through the device's mounts (the mount with the
// longest matching host folder wins); err::PathNotFound when no mount holds it.
[[nodiscard]] Result<WString> devicePathInMounts(std::string_view hostPath);

// The same, or for a path outside every mount, a path through a mount of its folder made for
// this process only ("\Host Folder N"): how readers and the engines reach any host file.
[[nodiscard]] Result<WString> devicePathOrSessionMount(std::string_view hostPath);

// The host path that a device path stands for; empty when it has none.
[[nodiscard]] std::filesystem::path hostPathOf(WStringView devicePath);

}  // namespace zavro::fs
