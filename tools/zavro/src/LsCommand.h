#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// zavro ls PATH [--sort TYPE] [--desc] [--all] [--columns TYPES] [--paths]
int runLsCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
