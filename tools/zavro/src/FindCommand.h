#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// zavro find PATH [--name PATTERNS] [--text TEXT] [...]: the Find command's engine for scripts.
int runFindCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
