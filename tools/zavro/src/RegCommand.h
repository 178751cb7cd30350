#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// `zavro reg`: the registry of the device, or of a registry file, for scripts.
int runRegCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
