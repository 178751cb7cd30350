#pragma once

#include <span>
#include <string_view>

namespace zavro::cli {

// zavro cp|mv SOURCE... DESTFOLDER and zavro rm PATH... [--yes|--no]
int runCpCommand(std::span<const std::string_view> args);
int runMvCommand(std::span<const std::string_view> args);
int runRmCommand(std::span<const std::string_view> args);

}  // namespace zavro::cli
